/*
 * Checks JSON values against the C++ types they are meant for, converts them, and reports
 * mismatches through the DecodeContext. Readers that return a bool test the kind of value first,
 * then its range or name, and write `out` last. ReadRecord and ReadActions work piece by piece
 * instead: they report a bad member or action and carry on with the next, so one pass can turn up
 * several problems. A DecodeScope has to be alive while Error is called for a nested value, since
 * it supplies the label and pointer token that place the message.
 */
#include "engine/content/FieldCodec.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/content/JsonDocument.h"
#include "engine/core/Prefab.h"
#include "engine/core/Text.h"
#include "engine/core/TypeName.h"
#include "engine/core/TypeRegistry.h"

namespace engine::codec {

namespace {
// A short rendering of a value for messages.
std::string Shown(const Json& v) {
    // The whole value is rendered before it is cut, so a large list costs its full dump even
    // though at most 40 bytes are kept: 37 of the text plus three dots.
    std::string s = v.dump();
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return s;
}

// Goes by the first letter only: "Enemy" gives "an Enemy", "Gate" gives "a Gate". The cast to
// unsigned char is needed because std::tolower is undefined for negative char values.
std::string Article(const std::string& noun) {
    if (noun.empty()) return noun;
    char c = static_cast<char>(std::tolower(static_cast<unsigned char>(noun[0])));
    return (c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u' ? "an " : "a ") + noun;
}

// `enumType`: the argument is that enumeration, written as a value name and kept as its integer.
bool ReadFixedArg(const Json& v, ArgKind kind, ArgValue& out, DecodeContext& ctx,
                  const std::type_info* enumType = nullptr) {
    // An enumeration takes precedence over `kind`, which is not looked at in this case. A plain
    // integer is therefore refused here, since ReadEnum accepts value names only.
    if (enumType) {
        long long value = 0;
        if (!ReadEnum(v, *enumType, value, ctx)) return false;
        out = static_cast<int>(value);
        return true;
    }
    // A kind of None ends in false with no message, unlike the other failures, so a caller that
    // wants it explained must report it itself, as ReadActions does for "arg".
    switch (kind) {
        case ArgKind::Bool: {
            bool b = false;
            if (!ReadBool(v, b, ctx)) return false;
            out = b;
            return true;
        }
        case ArgKind::Int: {
            long long i = 0;
            // Limiting the value to int's own range here is what makes the narrowing cast below
            // lossless.
            if (!ReadInteger(v, i, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                             ctx))
                return false;
            out = static_cast<int>(i);
            return true;
        }
        case ArgKind::Float: {
            float f = 0;
            if (!ReadFloat(v, f, ctx)) return false;
            out = f;
            return true;
        }
        case ArgKind::String: {
            std::string s;
            if (!ReadText(v, s, ctx)) return false;
            out = std::move(s);
            return true;
        }
        case ArgKind::Object: {
            // Resolve has already reported when it returns nothing. While content is only checked
            // `object` is null, so the argument becomes an empty Ref that still counts as an
            // object argument.
            std::optional<ContentRef> r = ctx.Resolve(v);
            if (!r) return false;
            out = Ref<Object>(r->object);
            return true;
        }
        case ArgKind::None:
            break;
    }
    return false;
}

// Whether an operation taking `wanted` accepts what the action list passes (ints widen).
bool Accepts(ArgKind wanted, ArgKind passed) {
    // Widening goes one way: a Float operation takes a passed Int, but an Int operation does not
    // take a passed Float, which could lose its fraction.
    return wanted == passed || (wanted == ArgKind::Float && passed == ArgKind::Int);
}

std::string OperationNames(const TypeInfo& type) {
    std::string out;
    // Follows the base chain from the most derived type upwards, so inherited operations are
    // listed after the type's own.
    for (const TypeInfo* t = &type; t; t = t->baseInfo())
        for (const auto& op : t->operations) out += (out.empty() ? "" : ", ") + op.name;
    return out.empty() ? "none" : out;
}
}  // namespace

bool ReadBool(const Json& v, bool& out, DecodeContext& ctx) {
    // Only JSON true and false pass; 0, 1 and "true" are refused rather than converted.
    if (!v.is_boolean()) {
        ctx.Error("expected true or false, got " + Shown(v));
        return false;
    }
    out = v.get<bool>();
    return true;
}

namespace {
std::string RangeText(long long min, long long max) {
    // Starts with a space because callers put it right after the shown value: "300 is out of range
    // (0 to 255)".
    return " is out of range (" + std::to_string(min) + " to " + std::to_string(max) + ")";
}

// A number within +-max that is 0 or at least `smallest` in size; `what` names the type.
bool ReadReal(const Json& v, double& out, double max, double smallest, const char* what,
              DecodeContext& ctx) {
    if (!v.is_number()) {
        ctx.Error("expected a number, got " + Shown(v));
        return false;
    }
    const double d = v.get<double>();
    // Written as a negated <= so that NaN, for which every comparison is false, is refused along
    // with infinities and values that are too large.
    if (!(std::fabs(d) <= max)) {
        char range[64];
        std::snprintf(range, sizeof range, "%.9g", max);
        ctx.Error(Shown(v) + " is out of range for " + what + " (-" + range + " to " + range + ")");
        return false;
    }
    // Zero is let through explicitly, as it is below `smallest` but exact. Other values under the
    // limit would be subnormal in the target type and keep fewer significant digits.
    if (d != 0 && std::fabs(d) < smallest) {
        char range[64];
        std::snprintf(range, sizeof range, "%.9g", smallest);
        ctx.Error(Shown(v) + " is too small for " + what + " (0, or at least " + range +
                  " in size)");
        return false;
    }
    out = d;
    return true;
}
}  // namespace

bool ReadInteger(const Json& v, long long& out, long long min, long long max, DecodeContext& ctx) {
    // An integer too long for 64 bits reads as a number with a fraction; it is still an integer.
    if (v.is_number_float() && std::trunc(v.get<double>()) == v.get<double>() &&
        std::fabs(v.get<double>()) >= 9.2e18) {
        ctx.Error(Shown(v) + RangeText(min, max));
        return false;
    }
    // The test is on how the number was parsed, not on its value, so a number held as a float,
    // such as 2.5, is refused and never rounded.
    if (!v.is_number_integer()) {
        ctx.Error("expected an integer, got " + Shown(v));
        return false;
    }
    // Unsigned values are compared as unsigned, because one above the long long maximum would not
    // survive a signed read. `max < 0` has to come first: cast to unsigned, a negative limit would
    // become huge and let everything through. With a limit of 255, 300 is refused here, while -1
    // takes the signed path below.
    if (v.is_number_unsigned()) {
        if (max < 0 || v.get<unsigned long long>() > static_cast<unsigned long long>(max)) {
            ctx.Error(Shown(v) + RangeText(min, max));
            return false;
        }
        out = v.get<long long>();
        return true;
    }
    long long value = v.get<long long>();
    if (value < min || value > max) {
        ctx.Error(Shown(v) + RangeText(min, max));
        return false;
    }
    out = value;
    return true;
}

bool ReadNumber(const Json& v, double& out, DecodeContext& ctx) {
    return ReadReal(v, out, DBL_MAX, DBL_MIN, "a double", ctx);
}

bool ReadFloat(const Json& v, float& out, DecodeContext& ctx) {
    double d = 0;
    // The range is tested on the double, before narrowing, because converting a double beyond
    // float's range is undefined. Ordinary rounding, as with 0.1, is accepted.
    if (!ReadReal(v, d, FLT_MAX, FLT_MIN, "a float", ctx)) return false;
    out = static_cast<float>(d);
    return true;
}

bool ReadText(const Json& v, std::string& out, DecodeContext& ctx) {
    if (!v.is_string()) {
        ctx.Error("expected a text, got " + Shown(v));
        return false;
    }
    out = v.get<std::string>();
    return true;
}

bool ReadFloats(const Json& v, float* out, int count, DecodeContext& ctx) {
    // `count` must not exceed 4, the size of the buffer below, and `out` must have room for that
    // many floats.
    if (!v.is_array() || v.size() != static_cast<size_t>(count)) {
        ctx.Error("expected a list of " + std::to_string(count) + " numbers, got " + Shown(v));
        return false;
    }
    // A first pass over the kinds lets a wrong element be reported against the whole list; the
    // second pass reports range problems under the element's own index.
    for (int i = 0; i < count; ++i) {
        if (!v[i].is_number()) {
            ctx.Error("expected a list of " + std::to_string(count) + " numbers, got " + Shown(v));
            return false;
        }
    }
    // Collected here first so a late failure changes nothing: [1, 2, 1e39] passes the kind check,
    // fails at [2], and `out` keeps all its old numbers.
    float read[4];
    for (int i = 0; i < count; ++i) {
        DecodeScope scope(ctx, IndexLabel(static_cast<size_t>(i)), std::to_string(i));
        if (!ReadFloat(v[static_cast<size_t>(i)], read[i], ctx)) return false;
    }
    std::copy(read, read + count, out);
    return true;
}

bool ReadColor(const Json& v, Color& out, DecodeContext& ctx) {
    const char* expected = "expected a colour ([r, g, b], [r, g, b, a] or \"#RRGGBB[AA]\"), got ";
    if (v.is_string()) {
        const std::string s(v.str());
        // The length and digits are settled before any conversion, so strtol below sees exactly
        // two hex digits each time and needs no error check.
        bool hex = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                   s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!hex) {
            ctx.Error(expected + Shown(v));
            return false;
        }
        auto byte = [&](size_t at) {
            return static_cast<int>(std::strtol(s.substr(at, 2).c_str(), nullptr, 16));
        };
        // "#FF8000" reads as 255, 128, 0 from offsets 1, 3 and 5, and without a fourth pair alpha
        // is 255, fully opaque.
        out = Color::FromBytes(byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 255);
        return true;
    }
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        // Checked here so a list of the wrong things is called a bad colour, not a bad list.
        for (size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number()) {
                ctx.Error(expected + Shown(v));
                return false;
            }
        }
        // The last entry stands in for alpha when only three numbers are given. Components are not
        // clamped here, so values above 1 or below 0 go through.
        float f[4] = {0, 0, 0, 1};
        if (!ReadFloats(v, f, static_cast<int>(v.size()), ctx)) return false;
        out = {f[0], f[1], f[2], f[3]};
        return true;
    }
    ctx.Error(expected + Shown(v));
    return false;
}

// The result is a long long so that one function serves every enumeration type; Codec<M> casts it
// back to M.
bool ReadEnum(const Json& v, std::type_index type, long long& out, DecodeContext& ctx) {
    const EnumInfo* info = ctx.registry().FindEnum(type);
    if (!info) {
        ctx.Error("the enumeration " + TypeName(type) +
                  " is not registered (TypeRegistry::AddEnum)");
        return false;
    }
    if (!v.is_string()) {
        ctx.Error("expected " + Article(info->name) + " value name (" + info->Names() + "), got " +
                  Shown(v));
        return false;
    }
    const long long* value = info->Find(v.str());
    if (!value) {
        ctx.Error("unknown " + info->name + " value " + Shown(v) + " (expected one of " +
                  info->Names() + ")");
        return false;
    }
    out = *value;
    return true;
}

void ReadRecord(const Json& v, std::type_index type, void* record, DecodeContext& ctx) {
    const TypeInfo* info = ctx.registry().Find(type);
    if (!info || info->kind != TypeKind::Record) {
        ctx.Error("the field type " + TypeName(type) +
                  " is not a registered record (TypeRegistry::AddRecord)");
        return;
    }
    if (!v.is_object()) {
        ctx.Error("expected " + Article(info->name) + " record ({\"field\": value, ...}), got " +
                  Shown(v));
        return;
    }
    // Walks what was written, so an unknown name is reported instead of ignored. Fields that are
    // not mentioned keep whatever value `record` already had.
    for (const auto& [key, value] : v.items()) {
        DecodeScope scope(ctx, MemberLabel(key), JsonDocument::EscapeToken(key));
        const FieldInfo* field = info->FindField(key);
        if (!field) {
            ctx.Error(info->name + " has no field '" + std::string(key) + "'");
            continue;
        }
        // Entry rules are checked on the JSON itself, where a null or repeated entry is still
        // visible as written, apart from the decoding that follows.
        CheckEntries(*field, value, ctx);
        field->DecodeMember(value, record, ctx);
    }
    // A second pass is needed because a field that was left out never appears in the loop above.
    for (const FieldInfo* field : info->AllFields()) {
        std::string problem = RequiredProblem(*field, &v);
        if (problem.empty()) continue;
        // A missing field has no member for the JSON pointer to name, so the token is empty and
        // only the label tells which field is meant. A field given as null does exist and is
        // pointed at.
        DecodeScope scope(ctx, MemberLabel(field->name),
                          v.contains(field->name) ? JsonDocument::EscapeToken(field->name) : "");
        ctx.Error(problem);
    }
}

std::string RequiredProblem(const FieldInfo& field, const Json* fields) {
    if (!field.required) return {};
    // Missing `fields`, or a value that is not an object, counts as giving nothing. Only absence
    // and null are problems: 0, false, "" and [] all satisfy a required field.
    const Json* given = fields && fields->is_object() ? fields->find(field.name) : nullptr;
    if (!given) return "required, and not given: it must have a value";
    if (given->is_null()) return "required: it can't be null";
    return {};
}

void CheckEntries(const FieldInfo& field, const Json& value, DecodeContext& ctx) {
    // A value that is not a list is passed over without a message; judging its type is left to the
    // field's decoder.
    if ((!field.noEmptyEntries && !field.distinctEntries) || !value.is_array()) return;
    const std::string entry = TypeLabel(field.entryType, ctx.registry());
    // Entries are compared as written: two references to one target are written alike.
    std::vector<std::string> seen;
    seen.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        const Json& v = value[i];
        // Added before any `continue`, nulls included, so that `seen[i]` always belongs to entry
        // i.
        seen.push_back(v.dump());
        // Nulls never reach the repeat test, so with only `distinctEntries` set a list may hold
        // several empty entries.
        if (v.is_null()) {
            if (!field.noEmptyEntries) continue;
            DecodeScope scope(ctx, IndexLabel(i), std::to_string(i));
            ctx.Error("the entry is empty; name " + entry + " or leave the entry out");
            continue;
        }
        if (!field.distinctEntries) continue;
        // Stops at the first match, so an entry is reported once: in [a, b, a, a] both [2] and [3]
        // are said to repeat [0].
        for (size_t earlier = 0; earlier < i; ++earlier) {
            if (seen[earlier] != seen[i]) continue;
            DecodeScope scope(ctx, IndexLabel(i), std::to_string(i));
            ctx.Error("the entry repeats " + IndexLabel(earlier) + "; name each entry once");
            break;
        }
    }
}

bool ReadArgument(const Json& v, ArgValue& out, DecodeContext& ctx) {
    if (v.is_null()) {
        out = std::monostate{};
        return true;
    }
    if (v.is_boolean()) return ReadFixedArg(v, ArgKind::Bool, out, ctx);
    // Must come before the general number test, which integers would pass too. So 2 becomes an Int
    // and 2.5 a Float, and an integer too large for int is an error, not a Float.
    if (v.is_number_integer()) return ReadFixedArg(v, ArgKind::Int, out, ctx);
    if (v.is_number()) return ReadFixedArg(v, ArgKind::Float, out, ctx);
    if (v.is_string()) return ReadFixedArg(v, ArgKind::String, out, ctx);
    if (v.is_object()) return ReadFixedArg(v, ArgKind::Object, out, ctx);
    ctx.Error("expected an argument (true/false, a number, a text, a reference or null), got " +
              Shown(v));
    return false;
}

bool ListSize(const Json& v, size_t& count, DecodeContext& ctx) {
    if (v.is_null()) {
        count = 0;
        return true;
    }
    if (!v.is_array()) {
        ctx.Error("expected a list, got " + Shown(v));
        return false;
    }
    count = v.size();
    return true;
}

// Lets the vector codec in the header index a Json that is only forward-declared there. `index`
// must be below the count from ListSize; a null list has count 0, so it is never indexed.
const Json& Element(const Json& list, size_t index) {
    return list[index];
}

std::string IndexLabel(size_t index) {
    // Appended piece by piece: GCC 12 warns wrongly (-Wrestrict) on "[" + std::to_string(i).
    std::string label = "[";
    label += std::to_string(index);
    label += ']';
    return label;
}

// Adds to `out` without clearing it. An action is appended only when its target, operation and
// arguments all hold up; otherwise it is reported and dropped, and the rest are still read.
void ReadActions(const Json& v, ArgKind passed, std::vector<WiredAction>& out, DecodeContext& ctx) {
    size_t n = 0;
    if (!ListSize(v, n, ctx)) return;
    for (size_t i = 0; i < n; ++i) {
        DecodeScope element(ctx, IndexLabel(i), std::to_string(i));
        const Json& a = v[i];
        if (!a.is_object()) {
            ctx.Error(
                "expected a wired action {\"target\": reference, \"op\": \"Name\", \"arg\": "
                "value?}, got " +
                Shown(a));
            continue;
        }
        // An unknown key is reported but does not drop the action, so its target and operation are
        // checked as well.
        for (const auto& [key, value] : a.items())
            if (key != "target" && key != "op" && key != "arg" && key != "args") {
                DecodeScope scope(ctx, MemberLabel(key), JsonDocument::EscapeToken(key));
                ctx.Error("a wired action has no '" + std::string(key) +
                          "' (it has target, op, arg and args)");
            }
        if (!a.contains("target") || !a.contains("op")) {
            ctx.Error("a wired action needs a \"target\" and an \"op\"");
            continue;
        }
        WiredAction action;
        const TypeInfo* type = nullptr;
        {
            // The block ends this scope before ".op" is entered; otherwise the operation's
            // messages would be placed under the target. `continue` leaves the scope properly too,
            // through its destructor.
            DecodeScope scope(ctx, ".target", "target");
            std::optional<ContentRef> target = ctx.Resolve(a["target"]);
            if (!target) continue;
            if (target->isNull()) {
                ctx.Error("the target of a wired action can't be empty");
                continue;
            }
            if (!target->type) {
                ctx.Error(target->description +
                          " can't be a target: only components, assets and scene objects have "
                          "operations");
                continue;
            }
            // The type is kept apart from the object because operations are looked up on it, which
            // works during checking, when `object` is null.
            type = target->type;
            action.target = Ref<Object>(target->object);
        }
        const OperationInfo* op = nullptr;
        std::string opName;
        {
            DecodeScope scope(ctx, ".op", "op");
            if (!ReadText(a["op"], opName, ctx)) continue;
            op = type->FindOperation(opName);
            if (!op) {
                ctx.Error(type->name + " has no operation '" + opName +
                          "' (it has: " + OperationNames(*type) + ")");
                continue;
            }
        }
        // Points at the registry's own description, not a copy, so that description has to outlive
        // the action.
        action.operation = op;
        if (op->takesTwo()) {
            // Both arguments are fixed: no action list passes two.
            const std::string wanted = "operation '" + opName + "' takes two arguments (" +
                                       ToString(op->argKind) + ", " + ToString(op->secondArgKind) +
                                       "): give them as \"args\": [first, second]";
            if (a.contains("arg")) {
                DecodeScope argScope(ctx, ".arg", "arg");
                ctx.Error(wanted);
                continue;
            }
            if (!a.contains("args")) {
                ctx.Error(wanted);
                continue;
            }
            DecodeScope argsScope(ctx, ".args", "args");
            const Json& args = a["args"];
            if (!args.is_array() || args.size() != 2) {
                ctx.Error(wanted + ", got " + Shown(args));
                continue;
            }
            ArgValue first, second;
            bool good = true;
            {
                DecodeScope scope(ctx, IndexLabel(0), "0");
                // The call stands before `&& good` on purpose: the other way round, a bad first
                // argument would skip the second and hide its problems.
                good = ReadFixedArg(args[0], op->argKind, first, ctx, op->argEnum) && good;
            }
            {
                DecodeScope scope(ctx, IndexLabel(1), "1");
                good = ReadFixedArg(args[1], op->secondArgKind, second, ctx, op->secondArgEnum) &&
                       good;
            }
            if (!good) continue;
            action.argument = std::move(first);
            action.second = std::move(second);
        } else if (a.contains("args")) {
            DecodeScope argsScope(ctx, ".args", "args");
            ctx.Error(op->argKind == ArgKind::None
                          ? "operation '" + opName + "' takes no argument"
                          : "operation '" + opName + "' takes one argument: give it as \"arg\"");
            continue;
        } else if (a.contains("arg")) {
            DecodeScope argScope(ctx, ".arg", "arg");
            if (op->argKind == ArgKind::None) {
                ctx.Error("operation '" + opName + "' takes no argument");
                continue;
            }
            ArgValue arg;
            // A fixed argument must match the operation's own kind; what the action list passes
            // plays no part here.
            if (!ReadFixedArg(a["arg"], op->argKind, arg, ctx, op->argEnum)) continue;
            // With "arg" left out, the check below decides whether the list's own argument can
            // serve. A Float operation in an ActionList<int> is accepted, one that takes a String
            // is refused, and one that takes nothing fits any list.
            action.argument = std::move(arg);
        } else if (op->argKind != ArgKind::None && !Accepts(op->argKind, passed)) {
            ctx.Error("operation '" + opName + "' takes " + ToString(op->argKind) +
                      ": give it an \"arg\" (this " + "action list passes " + ToString(passed) +
                      ")");
            continue;
        }
        out.push_back(std::move(action));
    }
}

std::string TypeLabel(std::type_index type, const TypeRegistry& registry) {
    // The registered name wins, as it is the one content uses. The fixed phrases cover engine base
    // types that have no entry, and the C++ type name is the last resort.
    if (const TypeInfo* info = registry.Find(type)) return Article(info->name);
    if (type == typeid(SceneObject)) return "a scene object";
    if (type == typeid(Prefab)) return "a template";
    if (type == typeid(Object)) return "an object";
    if (type == typeid(Component)) return "a component";
    if (type == typeid(Asset)) return "an asset";
    return Article(TypeName(type));
}

}  // namespace engine::codec

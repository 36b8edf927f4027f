/*
 * Relays the kit's analytics lines to the autoplay events as flat lists of typed fields: the
 * constructor passes on the session's first line itself, and the listener brings the later ones.
 */
#include "app/bot/KitEventAdapter.h"

namespace app {

KitEventAdapter::KitEventAdapter(AutoplayEvents& events, TestPublisherKit& kit)
    : events_(events), kit_(kit) {
    listener_.Listen(kit_.lineWritten(), [this](const TestPublisherKit::Line& l) { OnLine(l); });
    // The kit's first line came before this adapter could hear it.
    OnLine(kit_.sessionStarted());
}

void KitEventAdapter::OnLine(const TestPublisherKit::Line& line) {
    fields_.clear();
    fields_.emplace_back("call", line.event);
    for (const auto& [name, value] : line.args.items()) {
        // Integers also pass is_number, so they are tested before it to stay whole; null, array
        // and object values match no branch and are dropped.
        if (value.is_boolean())
            fields_.emplace_back(name, value.get<bool>());
        else if (value.is_number_integer())
            fields_.emplace_back(name, value.get<int64_t>());
        else if (value.is_number())
            fields_.emplace_back(name, value.get<double>());
        else if (value.is_string())
            fields_.emplace_back(name, value.get_ref<const std::string&>());
    }
    events_.ReportFields("analytics", fields_);
}

}  // namespace app

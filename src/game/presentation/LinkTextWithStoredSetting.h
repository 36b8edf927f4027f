// LinkTextWithStoredSetting: a label showing one entry of the save store between `before` and
// `after`: read when enabled and, with `updateInUpdate`, again whenever the store was written
// since (the store is read after a write, not every frame). A missing entry shows as 0, 0 or
// nothing. It never writes to the store.
#pragma once

#include <cstdint>
#include <string>

#include "game/presentation/FramedValueText.h"

namespace game {

class LinkTextWithStoredSetting : public FramedValueText {
public:
    // How the entry is read (the order differs from LinkTextWithDataBank's).
    enum class Type { Int = 0, Float = 1, String = 2 };

    Type type = Type::Int;
    // The key read.
    std::string storedSettingName;
    bool updateInUpdate = false;

    void OnEnable() override { Refresh(); }
    void OnUpdate() override;

private:
    void Refresh();

    std::uint64_t shownRevision_ = 0;
};

}  // namespace game

#pragma once

#include "engine/ui/label.h"

// A label whose text may colour parts of itself with nested "[color=#rrggbb]...[/color]" tags;
// other brackets are shown as they are.
class RichLabel : public Label {
public:
    explicit RichLabel(std::string text = {}, std::string name = {}) : Label(std::move(text), std::move(name)) {}

protected:
    void make_runs(const std::string& shown, std::vector<TextRun>& runs) const override;
};

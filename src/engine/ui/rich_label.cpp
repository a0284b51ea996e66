/*
 * Hands the shown text, tags included, to RichText::parse for splitting.
 */
#include "engine/ui/rich_label.h"

void RichLabel::make_runs(const std::string& shown, std::vector<TextRun>& runs) const { RichText::parse(shown, runs); }

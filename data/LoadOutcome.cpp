/*
 * Joins the fields that are set into one message line, with "data" standing in for an empty asset.
 */
#include "data/LoadOutcome.h"

std::string LoadOutcome::Describe() const {
    if (ok) return "ok";
    std::string text = asset.empty() ? std::string("data") : asset;
    if (line > 0) text += " line " + std::to_string(line);
    if (!column.empty()) text += " column " + column;
    text += ": ";
    if (!context.empty()) text += context + " - ";
    return text + error;
}

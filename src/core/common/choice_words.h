#pragma once

#include "common/choices.h"
#include "common/image_kind.h"
#include "common/web_format.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vistrel {

// One value of a setting with a list of choices: the word the batch command, the options
// file and the shell completion use, and what the window's list shows.
template <typename Value> struct ChoiceWord {
    Value value;
    const char* word;
    const char* label;
};

// Every list of choices, once: the batch options, the options file, the window's lists and
// the shell completion all read these.
inline constexpr std::array<ChoiceWord<ImageKind>, 8> kKindWords = {{
    {ImageKind::Jpg, "jpg", "JPG"},
    {ImageKind::Gif, "gif", "GIF"},
    {ImageKind::Bmp, "bmp", "BMP"},
    {ImageKind::Png, "png", "PNG"},
    {ImageKind::Webp, "webp", "WebP"},
    {ImageKind::Heic, "heic", "HEIC/HEIF"},
    {ImageKind::Avif, "avif", "AVIF"},
    {ImageKind::All, "all", "All pictures"},
}};
inline constexpr std::array<ChoiceWord<PictureOrder>, 3> kOrderWords = {{
    {PictureOrder::Name, "name", "Name"},
    {PictureOrder::Natural, "natural", "Natural"},
    {PictureOrder::DateTaken, "date", "Date taken"},
}};
inline constexpr std::array<ChoiceWord<CaptionSource>, 2> kCaptionWords = {{
    {CaptionSource::FileName, "name", "File names"},
    {CaptionSource::Metadata, "metadata", "From the pictures"},
}};
inline constexpr std::array<ChoiceWord<WebFormat>, 3> kWebFormatWords = {{
    {WebFormat::Jpeg, "jpeg", "JPEG"},
    {WebFormat::Webp, "webp", "WebP"},
    {WebFormat::Avif, "avif", "AVIF"},
}};
inline constexpr std::array<ChoiceWord<PictureGrid>, 2> kGridWords = {{
    {PictureGrid::Rows, "rows", "In rows of one height"},
    {PictureGrid::Boxes, "boxes", "In a grid of equal boxes"},
}};
inline constexpr std::array<ChoiceWord<PageLayout>, 3> kLayoutWords = {{
    {PageLayout::Two, "2", "2"},
    {PageLayout::Six, "6", "6"},
    {PageLayout::Twelve, "12", "12"},
}};

template <typename Value, std::size_t N>
std::string wordOf(const std::array<ChoiceWord<Value>, N>& table, Value value) {
    for (const ChoiceWord<Value>& choice : table) {
        if (choice.value == value) {
            return choice.word;
        }
    }
    return table.front().word;
}

template <typename Value, std::size_t N>
std::optional<Value> valueOf(const std::array<ChoiceWord<Value>, N>& table, std::string_view word) {
    for (const ChoiceWord<Value>& choice : table) {
        if (word == choice.word) {
            return choice.value;
        }
    }
    return std::nullopt;
}

template <typename Value, std::size_t N>
std::vector<std::string> wordsOf(const std::array<ChoiceWord<Value>, N>& table) {
    std::vector<std::string> words;
    for (const ChoiceWord<Value>& choice : table) {
        words.emplace_back(choice.word);
    }
    return words;
}

} // namespace vistrel

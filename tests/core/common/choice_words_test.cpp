// Every list of choices is one table: the words read back as their values, and the shell
// completion offers exactly the table's words.

#include "common/choice_words.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <regex>
#include <sstream>

namespace vistrel {
namespace {

template <typename Value, std::size_t N>
void expectWordsReadBack(const std::array<ChoiceWord<Value>, N>& table) {
    for (const ChoiceWord<Value>& choice : table) {
        EXPECT_EQ(wordOf(table, choice.value), choice.word);
        EXPECT_EQ(valueOf(table, choice.word), choice.value) << choice.word;
    }
    EXPECT_EQ(valueOf(table, "no such word"), std::nullopt);
}

TEST(ChoiceWords, EveryWordReadsBackAsItsValue) {
    expectWordsReadBack(kKindWords);
    expectWordsReadBack(kOrderWords);
    expectWordsReadBack(kCaptionWords);
    expectWordsReadBack(kLayoutWords);
}

// The completion script is shell, not C++: it cannot read the table, so it must say the same.
TEST(ChoiceWords, TheShellCompletionOffersTheTablesWords) {
    const std::string script =
        test::readFile(std::string(VISTREL_SOURCE_FOLDER) + "/packaging/vistrel.bash-completion");
    const auto offered = [&](const std::string& option) {
        const std::regex words(option + R"re(\)\s*\n\s*COMPREPLY=\(\$\(compgen -W '([^']*)')re");
        std::smatch match;
        EXPECT_TRUE(std::regex_search(script, match, words)) << option;
        std::vector<std::string> list;
        std::istringstream in(match[1].str());
        for (std::string word; in >> word;) {
            list.push_back(word);
        }
        return list;
    };
    EXPECT_EQ(offered("--kind"), wordsOf(kKindWords));
    EXPECT_EQ(offered("--order"), wordsOf(kOrderWords));
    EXPECT_EQ(offered("--captions"), wordsOf(kCaptionWords));
    EXPECT_EQ(offered("--per-page"), wordsOf(kLayoutWords));
}

} // namespace
} // namespace vistrel

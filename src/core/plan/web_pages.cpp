/*
 * Splits an album's pictures into consecutive pages of at most perPage and maps each picture to
 * the zero-based index of its page.
 */
#include "plan/web_pages.h"

#include <algorithm>

namespace vistrel {

WebPages planWebPages(int count, int perPage) {
    WebPages plan;
    perPage = std::max(1, perPage);
    // For example, 1200 pictures at 500 give pages starting at 0, 500 and 1000, holding 500, 500
    // and 200.
    plan.pages.push_back({1, 0, std::min(perPage, count)});
    for (int first = perPage; first < count; first += perPage) {
        plan.pages.push_back(
            {static_cast<int>(plan.pages.size()) + 1, first, std::min(perPage, count - first)});
    }
    for (const WebPage& page : plan.pages) {
        plan.pageOf.insert(plan.pageOf.end(), static_cast<std::size_t>(page.count),
                           page.number - 1);
    }
    return plan;
}

} // namespace vistrel

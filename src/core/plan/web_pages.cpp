#include "plan/web_pages.h"

#include <algorithm>

namespace vistrel {

WebPages planWebPages(int count, int perPage) {
    WebPages plan;
    perPage = std::max(1, perPage);
    for (int first = 0; first < count; first += perPage) {
        const int index = static_cast<int>(plan.pages.size());
        plan.pages.push_back({index + 1, first, std::min(perPage, count - first)});
        plan.pageOf.insert(plan.pageOf.end(), static_cast<std::size_t>(plan.pages.back().count),
                           index);
    }
    return plan;
}

} // namespace vistrel

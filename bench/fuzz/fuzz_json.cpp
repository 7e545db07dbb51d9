// Any bytes must read without a crash, a hang or a leak, and whatever reads must write a text that
// reads back: after one round (numbers settle on their 16-digit form) the text stays the same.

#include "common/Json.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace tarvo;

namespace {

template <class Tree>
void checkWrittenTextReadsBack(const Tree &tree)
{
    const std::string first = tree.write();
    Tree second;
    if (!second.parse(first)) {
        std::fprintf(stderr, "written text does not read back:\n%s\n", first.c_str());
        std::abort();
    }
    const std::string settled = second.write();
    Tree third;
    if (!third.parse(settled) || third.write() != settled) {
        std::fprintf(stderr, "written text changes on a second round:\n%s\n", settled.c_str());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);

    Json::Value value;
    if (value.parse(text))
        checkWrittenTextReadsBack(value);

    Json::Object object;
    if (object.parse(text))
        checkWrittenTextReadsBack(object);
    else
        object.write(); // what a failed read kept must still write

    Json::Array array;
    if (array.parse(text))
        checkWrittenTextReadsBack(array);
    else
        array.write();
    return 0;
}

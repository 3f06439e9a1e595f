#include "tests/support/WriterOracle.h"

#include "tests/support/Brasero.h"
#include "tests/support/Genisoimage.h"
#include "tests/support/Libisofs.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace brimline::testkit {

namespace {

// xorriso's and libisofs' rows check the size they tell: writing the image of a tree of
// gibibytes to check that too would take the quick loop's time.
const std::array<WriterOracle, image::writers.size()> oracles{{
    {image::Writer::xorriso, "xorriso", xorrisoSectors, nullptr},
    {image::Writer::libisofs, "libisofs", libisofsSectors, nullptr},
    {image::Writer::genisoimage, "genisoimage", genisoimageSectors, genisoimageWrites},
    {image::Writer::genisoimageVisible, "genisoimageVisible", genisoimageVisibleSectors,
     genisoimageVisibleWrites},
    {image::Writer::brasero, "brasero", braseroSectors, nullptr},
    {image::Writer::braseroRenamed, "braseroRenamed", braseroRenamedSectors, nullptr},
}};

} // namespace

const WriterOracle& oracleOf(image::Writer writer) {
    const auto found =
        std::find_if(oracles.begin(), oracles.end(),
                     [&](const WriterOracle& oracle) { return oracle.writer == writer; });
    if (found == oracles.end()) {
        throw std::logic_error("no oracle for the writer");
    }
    return *found;
}

} // namespace brimline::testkit

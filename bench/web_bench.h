// The web edition's figures: the time to write it for a large directory, and
// the weight of its pages.
#pragma once

namespace bbsdir::bench {

// Prints section 6 of the table.
void report_web();

}  // namespace bbsdir::bench

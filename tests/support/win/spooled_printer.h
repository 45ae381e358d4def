// The default printer with its jobs caught in a file: Wine's spooler writes what is printed to a port
// into the file its "Spooler" setting names for that port, instead of the print queue. The test set-up
// (scripts/lib.sh) adds a printer queue for this; without one, ready() is false.
//
//   testing::SpooledPrinter printer(folder.File("job.ps"));
//   ASSERT_TRUE(printer.ready()) << printer.problem();
//   ... print through the program ...
//   printer.Job()  // the PostScript the printer received
#pragma once

#include <string>

namespace karvo::testing {

class SpooledPrinter {
 public:
  explicit SpooledPrinter(std::string job_path);
  SpooledPrinter(const SpooledPrinter&) = delete;
  SpooledPrinter& operator=(const SpooledPrinter&) = delete;
  ~SpooledPrinter();

  bool ready() const { return problem_.empty(); }
  const std::string& problem() const { return problem_; }
  // The bytes of the job printed so far (empty when nothing was printed).
  std::string Job() const;
  // The pages of the printed job, as its page comments count them.
  int PageCount() const;

 private:
  std::string job_path_;
  std::wstring port_;
  std::string problem_;
};

}  // namespace karvo::testing

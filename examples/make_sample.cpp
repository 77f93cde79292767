// Writes the sample diary with the diary's own writer: tessaryn-make-sample OUT.ivr

#include "data/ansi_text.h"
#include "data/diary_writer.h"
#include "examples/sample_diary.h"
#include "platform/diary_file.h"

#include <iostream>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::cerr << "Usage: tessaryn-make-sample OUT.ivr\n";
        return 2;
    }
    const tessaryn::BuildResult built = tessaryn::BuildDiaryImage(tessaryn::examples::SampleEntries());
    if (built.Error) {
        std::cerr << "tessaryn-make-sample: " << tessaryn::AnsiToUtf8(tessaryn::DescribeBuildError(*built.Error))
                  << "\n";
        return 1;
    }
    const tessaryn::platform::SaveOutcome saved = tessaryn::platform::SaveDiaryFile(argv[1], built.Bytes);
    if (!saved.Ok) {
        std::cerr << "tessaryn-make-sample: \"" << argv[1] << "\": cannot be written: " << saved.ErrorText << "\n";
        return 1;
    }
    return 0;
}

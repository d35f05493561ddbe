#include "fixcopy.h"

#include <fstream>

namespace checker {

CopyOutcome writeFixedCopy(const FixPlan &plan, const std::filesystem::path &sourceFolder,
                           const std::filesystem::path &outDir)
{
    using Refusal = CopyOutcome::Refusal;
    std::error_code error;
    if (std::filesystem::exists(outDir, error)) {
        if (std::filesystem::equivalent(outDir, sourceFolder, error))
            return {Refusal::IsSourceFolder, {}};
        if (!std::filesystem::is_directory(outDir, error))
            return {Refusal::NotAFolder, {}};
        if (!std::filesystem::is_empty(outDir, error))
            return {Refusal::NotEmpty, {}};
    }
    std::filesystem::create_directories(outDir, error);
    if (error)
        return {Refusal::CannotWrite, outDir.string() + ": " + error.message()};

    for (const auto &file : plan.files) {
        const auto path = outDir / file.name;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(file.bytes.data(), static_cast<std::streamsize>(file.bytes.size()));
        out.close();
        if (!out)
            return {Refusal::CannotWrite, path.string()};
    }
    return {};
}

} // namespace checker

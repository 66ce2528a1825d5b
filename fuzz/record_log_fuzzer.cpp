// Loads arbitrary bytes into a record log and then edits it by steps drawn from the input.
// After every step the log must hold exactly the text of a plain model, its line index must
// agree with a naive split of that text, and the text must stay within the capacity.

#include <fuzzer/FuzzedDataProvider.h>
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "core/error.h"
#include "core/record_log.h"
#include "log_model.h"
#include "memory_file.h"
#include "require.h"

namespace {

using core::RecordLog;
using fuzz::Require;

constexpr std::string_view kCrLf = "\r\n";
// The log reads files in chunks of this size; a CR at a chunk's end waits for the next one.
constexpr std::size_t kReadChunk = 64 * 1024;
constexpr int kMaxSteps = 64;
const std::string kCapacityMessage = "文字列の大きさが ﾒﾓ の制限を越えました";

// The first input byte chooses a small capacity (top bit set) or, for 0x40 to 0x5F, places the
// fuzzed bytes behind filler so that a read chunk ends (byte & 0x1F) bytes into them. The
// filler is kept to an eighth of the inputs: every step is slower on a 64 KiB text.
struct Setup {
    std::size_t capacity;
    std::size_t padding;
};

Setup ChooseSetup(std::uint8_t byte) {
    if (byte & 0x80) return {byte & 0x7Fu, 0};
    if ((byte & 0xE0) == 0x40) return {RecordLog::kCapacity, kReadChunk - (byte & 0x1Fu)};
    return {RecordLog::kCapacity, 0};
}

// A folder in memory for saved logs, removed when the fuzzer ends normally.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = "/dev/shm/record_log_fuzz.XXXXXX";
        Require(::mkdtemp(pattern.data()) != nullptr, "a scratch folder can be made");
        path_ = pattern;
    }
    ~ScratchFolder() { std::filesystem::remove_all(path_); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string File(std::string_view name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

std::string ReadWholeFile(const std::string& path) {
    std::string bytes(std::filesystem::file_size(path), '\0');
    std::ifstream(path, std::ios::binary).read(bytes.data(), std::ssize(bytes));
    return bytes;
}

// Runs action, which must raise the capacity error exactly when overflows is true.
template <class Action>
void ExpectCapacityError(bool overflows, Action action) {
    try {
        action();
    } catch (const core::FileError& error) {
        Require(overflows, "only a text past the capacity raises");
        Require(error.what() == kCapacityMessage, "the capacity error has its message");
        return;
    }
    Require(!overflows, "a text past the capacity raises the capacity error");
}

// The log as it should be, kept by whole-text edits.
struct Model {
    std::size_t capacity;
    std::string text;
    bool modified = false;
};

void CheckLines(const RecordLog& log) {
    const auto pieces = fuzz::SplitLines(log.Text());
    Require(log.Count() == std::ssize(pieces), "Count is the number of CR LF pieces");
    for (int i = 0; i < log.Count(); ++i) {
        Require(log.Strings(i) ==
                    pieces[static_cast<std::size_t>(i)].substr(0, RecordLog::kMaxLineRead),
                "Strings(i) is piece i cut to 4096 bytes");
    }
    Require(log.Strings(-1).empty() && log.Strings(log.Count()).empty(),
            "Strings outside the lines gives the empty text");
}

void Check(const RecordLog& log, const Model& model) {
    Require(log.Text() == model.text, "the log holds the model's text");
    Require(log.Text().size() <= model.capacity, "the text stays within the capacity");
    Require(log.Modified() == model.modified, "the modified flag follows the edits");
    CheckLines(log);
}

enum class Step {
    kAdd,
    kAddLong,
    kDelete,
    kIndexOfLine,
    kIndexOfText,
    kClear,
    kReload,
    kSaveAndLoad,
    kMaxValue = kSaveAndLoad
};

class Session {
public:
    Session(FuzzedDataProvider& input, const fuzz::MemoryFile& file, std::string_view fileBytes,
            std::size_t capacity)
        : input_(input),
          file_(file),
          loaded_text_(fuzz::NormaliseBreaks(fileBytes)),
          log_(capacity),
          model_{capacity, "", false} {}

    void Run(Step step) {
        switch (step) {
            case Step::kAdd:
                return Add(input_.ConsumeRandomLengthString(64));
            case Step::kAddLong:
                return AddLong();
            case Step::kDelete:
                return Delete();
            case Step::kIndexOfLine:
                return IndexOf(LineWithCaseFlips());
            case Step::kIndexOfText:
                return IndexOf(input_.ConsumeRandomLengthString(16));
            case Step::kClear:
                return Clear();
            case Step::kReload:
                return Reload();
            case Step::kSaveAndLoad:
                return SaveAndLoad();
        }
    }

    void Reload() {
        const bool overflows = loaded_text_.size() > model_.capacity;
        ExpectCapacityError(overflows, [&] { log_.LoadFromFile(file_.Path()); });
        if (!overflows) model_ = {model_.capacity, loaded_text_, false};
        Check(log_, model_);
    }

private:
    void Add(const std::string& entry) {
        const bool opensLine = model_.text.empty() || model_.text.ends_with(kCrLf);
        const std::string appended =
            opensLine ? entry + std::string(kCrLf) : std::string(kCrLf) + entry;
        const bool overflows = model_.text.size() + appended.size() > model_.capacity;
        const int count = log_.Count();
        ExpectCapacityError(overflows, [&] {
            Require(log_.Add(entry) == count, "Add gives the number of the entry's line");
        });
        if (!overflows) {
            model_.text += appended;
            model_.modified = true;
        }
        Check(log_, model_);
    }

    // Lines around the length at which Strings cuts them.
    void AddLong() {
        const auto length = input_.ConsumeIntegralInRange<std::size_t>(RecordLog::kMaxLineRead - 2,
                                                                       RecordLog::kMaxLineRead + 2);
        Add(std::string(length, input_.ConsumeIntegral<char>()));
    }

    void Delete() {
        const int index = input_.ConsumeIntegralInRange(-2, log_.Count() + 1);
        const auto pieces = fuzz::SplitLines(model_.text);
        if (index >= 0 && index < std::ssize(pieces)) {
            const auto line = static_cast<std::size_t>(index);
            const std::size_t begin =
                static_cast<std::size_t>(pieces[line].data() - model_.text.data());
            const std::size_t end =
                line + 1 < pieces.size()
                    ? static_cast<std::size_t>(pieces[line + 1].data() - model_.text.data())
                    : model_.text.size();
            model_.text.erase(begin, end - begin);
            model_.modified = true;
        }
        log_.Delete(index);
        Check(log_, model_);
    }

    void IndexOf(const std::string& wanted) {
        Require(log_.IndexOf(wanted) == fuzz::FirstLineEqualFolded(model_.text, wanted),
                "IndexOf finds the first line equal ignoring ASCII case");
    }

    // One of the log's lines with the case of some ASCII letters turned over.
    std::string LineWithCaseFlips() {
        std::string line = log_.Strings(input_.ConsumeIntegralInRange(0, log_.Count()));
        for (char& c : line) {
            const bool letter = (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
            if (letter && input_.ConsumeBool()) c = static_cast<char>(c ^ 0x20);
        }
        return line;
    }

    void Clear() {
        log_.Clear();
        model_ = {model_.capacity, "", false};
        Check(log_, model_);
    }

    // A save writes the text byte for byte; loading it back normalises its lone CRs and LFs.
    void SaveAndLoad() {
        static const ScratchFolder folder;
        const std::string path = folder.File("log.dat");
        log_.SaveToFile(path);
        model_.modified = false;
        Check(log_, model_);
        Require(ReadWholeFile(path) == model_.text, "a save writes the text byte for byte");

        RecordLog loaded(model_.capacity);
        const std::string expected = fuzz::NormaliseBreaks(model_.text);
        const bool overflows = expected.size() > model_.capacity;
        ExpectCapacityError(overflows, [&] { loaded.LoadFromFile(path); });
        Check(loaded, {model_.capacity, overflows ? "" : expected, false});
    }

    FuzzedDataProvider& input_;
    const fuzz::MemoryFile& file_;
    std::string loaded_text_;  // what loading the file must give
    RecordLog log_;
    Model model_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const Setup setup = ChooseSetup(data[0]);
    FuzzedDataProvider input(data + 1, size - 1);
    const std::string bytes = std::string(setup.padding, 'a') + input.ConsumeRandomLengthString();
    static fuzz::MemoryFile file;
    file.Write(bytes);

    Session session(input, file, bytes, setup.capacity);
    session.Reload();
    for (int step = 0; step < kMaxSteps && input.remaining_bytes() > 0; ++step) {
        session.Run(input.ConsumeEnum<Step>());
    }
    return 0;
}

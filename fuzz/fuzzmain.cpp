// One libFuzzer program per target: IQC_FUZZ_TARGET names it.
#include "fuzztargets.h"
#include <QCoreApplication>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int count = 0;
    static const FuzzTargets::Target *targets = FuzzTargets::all(&count);
    // Looked up once, on the first input; an unmatched name aborts before a target runs.
    static void (*run)(const QByteArray &) = [] {
        for (int i = 0; i < count; ++i)
            if (std::strcmp(targets[i].name, IQC_FUZZ_TARGET) == 0)
                return targets[i].run;
        abort();
    }();
    // The array borrows libFuzzer's buffer without copying, so it holds only during this call.
    run(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}

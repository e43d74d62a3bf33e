#include <suite/translation.h>

#include <QCoreApplication>

#include <mutex>
#include <unordered_set>

const char16_t* vrx::kCachedTr(const char* context, const char* english, const char* key, int count)
{
    // Kept by their content, so that a change of language takes effect.
    static std::unordered_set<std::u16string> texts;
    static std::mutex mutex;

    const QString text = QCoreApplication::translate(context, english, key, count);
    const std::scoped_lock lock(mutex);
    return texts.insert(text.toStdU16String()).first->c_str();
}

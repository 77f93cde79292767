#pragma once
// The system clipboard as the windows use it: data of one of the program's own types with a
// plain text beside it, so that other programs can paste the text.

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>

namespace tessaryn::platform {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    // Replaces what the clipboard holds with `data` of the type `mimeType` and `text`.
    virtual void Put(const std::string &mimeType, const QByteArray &data, const QString &text) = 0;
    // The clipboard's data of the type `mimeType`; nothing when it holds none of that type.
    virtual std::optional<QByteArray> Get(const std::string &mimeType) const = 0;
};

// The desktop's clipboard, through Qt's.
class QtClipboard final : public Clipboard {
public:
    void Put(const std::string &mimeType, const QByteArray &data, const QString &text) override;
    std::optional<QByteArray> Get(const std::string &mimeType) const override;
};

// A clipboard of the program's own that no other program sees; for tests.
class MemoryClipboard final : public Clipboard {
public:
    void Put(const std::string &mimeType, const QByteArray &data, const QString &plain) override
    {
        type = mimeType;
        bytes = data;
        text = plain;
    }
    std::optional<QByteArray> Get(const std::string &mimeType) const override
    {
        return !type.empty() && mimeType == type ? std::optional<QByteArray>(bytes) : std::nullopt;
    }

    std::string type; // empty: nothing of the program's own
    QByteArray bytes;
    QString text;
};

} // namespace tessaryn::platform

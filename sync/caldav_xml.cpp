#include "sync/caldav_xml.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace tessaryn::sync::davxml {

namespace {

// Writes the document's start with the three namespaces bound to their usual prefixes.
void StartDocument(QXmlStreamWriter &writer)
{
    writer.writeStartDocument();
    writer.writeNamespace(kDav, QStringLiteral("D"));
    writer.writeNamespace(kCaldav, QStringLiteral("C"));
    writer.writeNamespace(kCalendarServer, QStringLiteral("CS"));
}

bool Is(const QXmlStreamReader &reader, const QString &ns, const QString &name)
{
    return reader.namespaceUri() == ns && reader.name() == name;
}

// Reads one property element (the reader on its start) to its end.
Prop ReadProp(QXmlStreamReader &reader)
{
    Prop prop;
    prop.Name = {reader.namespaceUri().toString(), reader.name().toString()};
    int depth = 1;
    bool inHref = false;
    QString href;
    while (depth > 0 && !reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            if (depth == 2)
                prop.Children.push_back({reader.namespaceUri().toString(), reader.name().toString()});
            if (Is(reader, kDav, QStringLiteral("href"))) {
                inHref = true;
                href.clear();
            }
            if (Is(reader, kCaldav, QStringLiteral("comp")))
                prop.ComponentNames.append(reader.attributes().value(QStringLiteral("name")).toString());
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            if (inHref && Is(reader, kDav, QStringLiteral("href"))) {
                prop.Hrefs.append(href.trimmed());
                inHref = false;
            }
            break;
        case QXmlStreamReader::Characters:
            prop.Text += reader.text();
            if (inHref)
                href += reader.text();
            break;
        default:
            break;
        }
    }
    return prop;
}

// Reads a propstat (the reader on its start): its properties, kept only when its status is 2xx.
std::vector<Prop> ReadPropstat(QXmlStreamReader &reader)
{
    std::vector<Prop> props;
    int status = 0;
    while (reader.readNextStartElement()) {
        if (Is(reader, kDav, QStringLiteral("prop"))) {
            while (reader.readNextStartElement())
                props.push_back(ReadProp(reader));
        } else if (Is(reader, kDav, QStringLiteral("status"))) {
            status = StatusCode(reader.readElementText());
        } else {
            reader.skipCurrentElement();
        }
    }
    if (status < 200 || status > 299)
        props.clear();
    return props;
}

Response ReadResponse(QXmlStreamReader &reader)
{
    Response response;
    while (reader.readNextStartElement()) {
        if (Is(reader, kDav, QStringLiteral("href"))) {
            response.Href = reader.readElementText().trimmed();
        } else if (Is(reader, kDav, QStringLiteral("status"))) {
            response.Status = StatusCode(reader.readElementText());
        } else if (Is(reader, kDav, QStringLiteral("propstat"))) {
            std::vector<Prop> props = ReadPropstat(reader);
            response.Props.insert(response.Props.end(), std::make_move_iterator(props.begin()),
                                  std::make_move_iterator(props.end()));
        } else {
            reader.skipCurrentElement();
        }
    }
    return response;
}

} // namespace

const Prop *Response::Find(const QString &ns, const QString &name) const
{
    for (const Prop &prop : Props)
        if (prop.Name.Ns == ns && prop.Name.Name == name)
            return &prop;
    return nullptr;
}

bool Response::IsOfType(const QString &ns, const QString &name) const
{
    const Prop *type = Find(kDav, QStringLiteral("resourcetype"));
    if (!type)
        return false;
    for (const PropName &child : type->Children)
        if (child.Ns == ns && child.Name == name)
            return true;
    return false;
}

QByteArray PropfindBody(const std::vector<PropName> &props)
{
    QByteArray body;
    QXmlStreamWriter writer(&body);
    StartDocument(writer);
    writer.writeStartElement(kDav, QStringLiteral("propfind"));
    writer.writeStartElement(kDav, QStringLiteral("prop"));
    for (const PropName &prop : props)
        writer.writeEmptyElement(prop.Ns, prop.Name);
    writer.writeEndElement();
    writer.writeEndElement();
    writer.writeEndDocument();
    return body;
}

QByteArray SyncCollectionBody(const QString &token)
{
    QByteArray body;
    QXmlStreamWriter writer(&body);
    StartDocument(writer);
    writer.writeStartElement(kDav, QStringLiteral("sync-collection"));
    writer.writeTextElement(kDav, QStringLiteral("sync-token"), token);
    writer.writeTextElement(kDav, QStringLiteral("sync-level"), QStringLiteral("1"));
    writer.writeStartElement(kDav, QStringLiteral("prop"));
    writer.writeEmptyElement(kDav, QStringLiteral("getetag"));
    writer.writeEndElement();
    writer.writeEndElement();
    writer.writeEndDocument();
    return body;
}

QByteArray MultigetBody(const QStringList &hrefs)
{
    QByteArray body;
    QXmlStreamWriter writer(&body);
    StartDocument(writer);
    writer.writeStartElement(kCaldav, QStringLiteral("calendar-multiget"));
    writer.writeStartElement(kDav, QStringLiteral("prop"));
    writer.writeEmptyElement(kDav, QStringLiteral("getetag"));
    writer.writeEmptyElement(kCaldav, QStringLiteral("calendar-data"));
    writer.writeEndElement();
    for (const QString &href : hrefs)
        writer.writeTextElement(kDav, QStringLiteral("href"), href);
    writer.writeEndElement();
    writer.writeEndDocument();
    return body;
}

ParsedMultistatus ParseMultistatus(const QByteArray &xml)
{
    ParsedMultistatus parsed;
    QXmlStreamReader reader(xml);
    if (!reader.readNextStartElement() || !Is(reader, kDav, QStringLiteral("multistatus"))) {
        parsed.Error = reader.hasError() ? reader.errorString()
                                         : QStringLiteral("the answer is not a WebDAV multistatus");
        return parsed;
    }
    while (reader.readNextStartElement()) {
        if (Is(reader, kDav, QStringLiteral("response")))
            parsed.Value.Responses.push_back(ReadResponse(reader));
        else if (Is(reader, kDav, QStringLiteral("sync-token")))
            parsed.Value.SyncToken = reader.readElementText().trimmed();
        else
            reader.skipCurrentElement();
    }
    // Whatever follows the root must still be well-formed.
    while (!reader.atEnd() && !reader.hasError())
        reader.readNext();
    if (reader.hasError())
        parsed.Error = QStringLiteral("%1 (line %2)").arg(reader.errorString()).arg(reader.lineNumber());
    return parsed;
}

int StatusCode(const QString &statusLine)
{
    const QStringList words = statusLine.simplified().split(QLatin1Char(' '));
    if (words.size() < 2)
        return 0;
    bool ok = false;
    const int code = words[1].toInt(&ok);
    return ok && code >= 100 && code <= 999 ? code : 0;
}

} // namespace tessaryn::sync::davxml

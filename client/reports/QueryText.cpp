/*
 * Works on the texts of stored queries without a database or a window. ParseQueryMarkers takes the
 * parameter markers out of a text and reports where each stood, and QueryParamLiteral makes a
 * value fit to be put into SQL. QueryFileToXML and QueryFileFromXML are a pair that must agree on
 * element and attribute names. The functions share no state, and bad input is reported by an
 * EOrmelError or, for file names, by the id 0.
 */
#include "client/reports/QueryText.h"

#include "core/OrmelError.h"

#include <QDomDocument>
#include <QFileInfo>

namespace ormel::client::reports {

// Edits a copy in place and keeps p at the spot where the marker stood. For "a=#X#" with '#', p is
// 2; the opening sign is removed, the closing one is then at 3, the name is "X", and what remains
// is "a=" with the callback ("X", 3, 1).
QString ParseQueryMarkers(
    const QString& ABody, QChar ADelimiter, const std::function<void(const QString& AName, int AStrPos, int ANum)>& AOnMarker)
{
    QString t = ABody;
    if (ADelimiter.isNull())
        return t;
    // positions are 0-based here; the reported ones are 1-based
    qsizetype p = t.indexOf(ADelimiter);
    if (p >= 0)
        t.remove(p, 1);
    int n = 0;
    while (p >= 0) {
        // The opening sign is already gone, so the search may start at p itself. Two signs side by
        // side therefore give an empty name, which is still reported and counted.
        const qsizetype q = t.indexOf(ADelimiter, p);
        if (q < 0)
            throw EOrmelError(QStringLiteral("Ошибка при разборе текста запроса.\r\nДля открывающего разделителя нет "
                                             "соответствующего ему закрывающего разделителя!!!"));
        ++n;
        const QString name = t.mid(p, q - p).trimmed();
        // Name and closing sign go before the callback, so the position reported, and all later
        // ones, count in the parsed text and not in the original.
        t.remove(p, q - p + 1);
        AOnMarker(name, static_cast<int>(p + 1), n);
        p = t.indexOf(ADelimiter, p);
        if (p >= 0)
            t.remove(p, 1);
    }
    return t;
}

// Doubling keeps a quote inside the value from ending the literal: O'Neil becomes 'O''Neil' with
// AQuote and O''Neil without it.
QString QueryParamLiteral(const QString& AValue, bool AQuote)
{
    QString v = AValue;
    v.replace(QLatin1Char('\''), QStringLiteral("''"));
    return AQuote ? QLatin1Char('\'') + v + QLatin1Char('\'') : v;
}

// Everything is stored as attributes: the query in one element, its parameters as children in the
// order of the vector, which reading keeps.
QByteArray QueryFileToXML(const TQueryFile& AQuery)
{
    QDomDocument doc;
    doc.appendChild(doc.createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    QDomElement root = doc.createElement(QStringLiteral("Root"));
    doc.appendChild(root);
    QDomElement q = doc.createElement(QStringLiteral("Query"));
    // XML 1.0 does not allow character 31, so a file holding it could not be parsed again. It is
    // replaced in the two query texts.
    auto blank31 = [](QString s) { return s.replace(QChar(31), QLatin1Char(' ')); };
    q.setAttribute(QStringLiteral("Name"), AQuery.Name);
    q.setAttribute(QStringLiteral("ThemeName"), AQuery.ThemeName);
    q.setAttribute(QStringLiteral("ObjType_ID"), AQuery.ObjTypeID);
    q.setAttribute(QStringLiteral("RepObj_ID"), AQuery.RepObjID);
    q.setAttribute(QStringLiteral("Delimiter"), AQuery.Delimiter);
    q.setAttribute(QStringLiteral("IDName"), AQuery.IDName);
    q.setAttribute(QStringLiteral("ResultFileName"), AQuery.ResultFileName);
    q.setAttribute(QStringLiteral("Body"), blank31(AQuery.Body));
    q.setAttribute(QStringLiteral("ParsedBody"), blank31(AQuery.ParsedBody));
    q.setAttribute(QStringLiteral("Prim"), AQuery.Prim);
    root.appendChild(q);
    QDomElement params = doc.createElement(QStringLiteral("Params"));
    for (const TQueryFileParam& p : AQuery.Params) {
        QDomElement e = doc.createElement(QStringLiteral("Param"));
        e.setAttribute(QStringLiteral("Name"), p.Name);
        e.setAttribute(QStringLiteral("SpravSql"), p.SpravSql);
        e.setAttribute(QStringLiteral("UseDelimiter"), p.UseDelimiter);
        e.setAttribute(QStringLiteral("StrPos"), p.StrPos);
        e.setAttribute(QStringLiteral("Type_ID"), p.TypeID);
        e.setAttribute(QStringLiteral("UseFlag"), p.UseFlag);
        e.setAttribute(QStringLiteral("IsRequired"), p.IsRequired);
        e.setAttribute(QStringLiteral("DefaultValue"), p.DefaultValue);
        e.setAttribute(QStringLiteral("Prim"), p.Prim);
        params.appendChild(e);
    }
    q.appendChild(params);
    return doc.toByteArray(1);
}

// Attributes that are absent read as empty strings, so a file without some of them still loads.
// Only broken XML, another root or a missing Query element raises.
TQueryFile QueryFileFromXML(const QByteArray& AXML)
{
    QByteArray xml = AXML;
    // Done on the bytes before parsing, since the parser would refuse the character.
    xml.replace(char(31), ' ');
    QDomDocument doc;
    QString parseError;
    int parseLine = 0;
    if (!doc.setContent(xml, &parseError, &parseLine))
        throw EOrmelError(QStringLiteral("Ошибка чтения файла запроса: %1").arg(parseError));
    const QDomElement q = doc.documentElement().firstChildElement(QStringLiteral("Query"));
    if (doc.documentElement().tagName() != QLatin1String("Root") || q.isNull())
        throw EOrmelError(QStringLiteral("Ошибка чтения файла запроса: нет элемента Query"));
    TQueryFile r;
    r.Name = q.attribute(QStringLiteral("Name"));
    r.ThemeName = q.attribute(QStringLiteral("ThemeName"));
    r.ObjTypeID = q.attribute(QStringLiteral("ObjType_ID"));
    r.RepObjID = q.attribute(QStringLiteral("RepObj_ID"));
    r.Delimiter = q.attribute(QStringLiteral("Delimiter"));
    r.IDName = q.attribute(QStringLiteral("IDName"));
    r.ResultFileName = q.attribute(QStringLiteral("ResultFileName"));
    r.Body = q.attribute(QStringLiteral("Body"));
    r.ParsedBody = q.attribute(QStringLiteral("ParsedBody"));
    r.Prim = q.attribute(QStringLiteral("Prim"));
    // Each child element of Params counts as a parameter whatever its tag is, and a file without
    // Params simply yields none.
    for (QDomElement e = q.firstChildElement(QStringLiteral("Params")).firstChildElement(); !e.isNull();
         e = e.nextSiblingElement()) {
        TQueryFileParam p;
        p.Name = e.attribute(QStringLiteral("Name")).trimmed();
        p.SpravSql = e.attribute(QStringLiteral("SpravSql"));
        p.UseDelimiter = e.attribute(QStringLiteral("UseDelimiter"));
        p.StrPos = e.attribute(QStringLiteral("StrPos"));
        p.TypeID = e.attribute(QStringLiteral("Type_ID"));
        p.UseFlag = e.attribute(QStringLiteral("UseFlag"));
        p.IsRequired = e.attribute(QStringLiteral("IsRequired")).trimmed();
        p.DefaultValue = e.attribute(QStringLiteral("DefaultValue")).trimmed();
        p.Prim = e.attribute(QStringLiteral("Prim")).trimmed();
        r.Params.push_back(p);
    }
    return r;
}

int QueryIDOfFileName(const QString& AFileName)
{
    const QString name = QFileInfo(AFileName).fileName();
    const qsizetype us = name.indexOf(QLatin1Char('_'));
    // Covers both no underscore (-1) and a leading one (0), where there is no number to read.
    if (us <= 0)
        return 0;
    bool ok = false;
    const int id = name.left(us).toInt(&ok);
    // Zero and negative numbers are refused too, so 0 can serve as the single sign for "no id":
    // "17_a.xml" gives 17, "x7_a.xml" and "-3_a.xml" give 0.
    return ok && id > 0 ? id : 0;
}

QString QueryIDQuestion(const QString& AFileName)
{
    return QStringLiteral("Не удалось определить идентификатор запроса для файла \"") + QFileInfo(AFileName).fileName()
        + QLatin1Char('"');
}

} // namespace ormel::client::reports

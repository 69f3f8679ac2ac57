/*
 * Gathers the cadastral numbers of contracts for a GIS file, opens the map page of a plot and
 * opens a contract's document. The exporter and the map are each held in a slot that is filled
 * with the default at first use and can be replaced through its setter. An export goes from
 * contract IDs through a server lookup to a list of numbers and then to the exporter. Its failures
 * end as messages and a false result, while opening a document raises EOrmelError for the caller
 * to handle.
 */
#include "client/leases/LandOperations.h"

#include "client/services/core/Constants.h"
#include "client/services/core/Services.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/exports/Dbf.h"
#include "client/services/exports/OutsideLibraries.h"
#include "core/OrmelError.h"
#include "db/DataSet.h"
#include "ui/Dialogs.h"

#include <QDesktopServices>
#include <QUuid>

namespace ormel::client::leases {

namespace {

class TDbfGisExport : public IGisExport {
public:
    void Export(const QStringList& ACadNums, const QString& AFileName) override
    {
        services::TDbfWriter w({{QStringLiteral("KNUM"), 'C', 40, 0}}, true);
        for (const QString& n : ACadNums)
            w.Append({Variant(n)});
        w.Save(AFileName);
    }
};

class TUrlCadastralMap : public ICadastralMap {
public:
    explicit TUrlCadastralMap(std::function<bool(const QUrl&)> AOpenUrl)
        : FOpenUrl(std::move(AOpenUrl))
    {
    }
    bool Open(const QString& ACadNum) override
    {
        const QUrl url = CadastralMapUrl(services::ReadConstValue(QStringLiteral("CadastralMapUrl"), QString()), ACadNum);
        if (url.isEmpty()) {
            // The number is checked first, so with both the number and the template absent the
            // user is told about the number.
            ui::ShowWarningMsg(ACadNum.trimmed().isEmpty()
                    ? QStringLiteral("Не указан кадастровый номер земельного участка!")
                    : QStringLiteral("Не задан адрес публичной кадастровой карты (константа CadastralMapUrl)!"));
            return false;
        }
        // An injected opener replaces the desktop one entirely, and its answer becomes the result.
        return FOpenUrl ? FOpenUrl(url) : QDesktopServices::openUrl(url);
    }

private:
    std::function<bool(const QUrl&)> FOpenUrl;
};

std::unique_ptr<IGisExport>& GisSlot()
{
    // Being local to the function, the slot is constructed at the first call and does not depend
    // on the initialisation order of other globals.
    static std::unique_ptr<IGisExport> s;
    return s;
}

std::unique_ptr<ICadastralMap>& MapSlot()
{
    static std::unique_ptr<ICadastralMap> s;
    return s;
}

} // namespace

std::unique_ptr<IGisExport> MakeDbfGisExport()
{
    return std::make_unique<TDbfGisExport>();
}

IGisExport& GisExport()
{
    if (!GisSlot())
        GisSlot() = MakeDbfGisExport();
    // The reference is good only until the next SetGisExport, which destroys the object it points
    // to.
    return *GisSlot();
}

void SetGisExport(std::unique_ptr<IGisExport> AExport)
{
    GisSlot() = std::move(AExport);
}

QStringList ContractLandCadNums(const QList<int>& AContractIDs)
{
    QStringList ids;
    for (const int id : AContractIDs)
        ids << QString::number(id);
    // The lookup takes the IDs as one text, such as "5,8", and answers with one text whose numbers
    // are separated by "|".
    QString text;
    services::GetArLandKNumList(ids.join(QLatin1Char(',')), text);
    QStringList l;
    // Empty pieces are dropped by the split and blank ones by the trimmed test: "A| |B" gives A
    // and B. Repeated numbers are kept.
    for (const QString& n : text.split(QLatin1Char('|'), Qt::SkipEmptyParts))
        if (!n.trimmed().isEmpty())
            l << n.trimmed();
    return l;
}

bool ExportContractsToGis(const QList<int>& AContractIDs)
{
    const services::TArcViewSettings s = services::ReadArcViewSettings();
    // Checked before the lookup, so without an output path the server is not asked at all.
    if (s.OutFile.isEmpty()) {
        ui::ShowErrorMsg(QStringLiteral("Необходимо указать путь для сохранения файла в настройках программы!"));
        return false;
    }
    // Covers both the lookup and the writing, so an exception from either is shown with its text.
    try {
        const QStringList nums = ContractLandCadNums(AContractIDs);
        if (nums.isEmpty()) {
            ui::ShowWarningMsg(QStringLiteral("У договора нет земельных участков с кадастровым номером!"));
            return false;
        }
        GisExport().Export(nums, s.OutFile);
    } catch (const std::exception& e) {
        ui::ShowErrorMsg(QStringLiteral("Выгрузка не выполнена!\r\n") + QString::fromUtf8(e.what()));
        return false;
    }
    ui::ShowInfoMsg(QStringLiteral("Выгрузка успешно завершена!"));
    return true;
}

QUrl CadastralMapUrl(const QString& ATemplate, const QString& ACadNum)
{
    const QString num = ACadNum.trimmed();
    if (ATemplate.trimmed().isEmpty() || num.isEmpty())
        return {};
    QString t = ATemplate.trimmed();
    // Encoding keeps characters of the number from being read as parts of the address: "77:01"
    // goes in as "77%3A01".
    t.replace(QStringLiteral("[KNum]"), QString::fromLatin1(QUrl::toPercentEncoding(num)), Qt::CaseInsensitive);
    return QUrl(t, QUrl::StrictMode);
}

std::unique_ptr<ICadastralMap> MakeUrlCadastralMap(std::function<bool(const QUrl&)> AOpenUrl)
{
    return std::make_unique<TUrlCadastralMap>(std::move(AOpenUrl));
}

ICadastralMap& CadastralMap()
{
    if (!MapSlot())
        MapSlot() = MakeUrlCadastralMap();
    return *MapSlot();
}

void SetCadastralMap(std::unique_ptr<ICadastralMap> AMap)
{
    MapSlot() = std::move(AMap);
}

void OpenContractDocument(db::TDataSet* AContract)
{
    db::TField* f = AContract ? AContract->FindField(QStringLiteral("QADE_ID")) : nullptr;
    // A null dataset, a dataset without the field and a blank value all end in the same error.
    if (!f || f->AsString().trimmed().isEmpty())
        throw EOrmelError(QStringLiteral("Не указан идентификатор договора в VADAZ"));
    QUuid guid;
    services::TextToGUID(f->AsString(), guid);
    if (!services::GetZEREVIntf()->OpenDocument(guid))
        throw EOrmelError(QStringLiteral("Не удалось открыть документ в VADAZ!"));
}

} // namespace ormel::client::leases

#pragma once
// What the land-lease card does outside itself: the plots of contracts exported to the GIS as a dBase III
// table, the public cadastral map opened for a plot, and the exchange of the contract's document with the
// outside document system. Each is an interface with the program's own implementation; a test puts its own.
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>

namespace ormel::db {
class TDataSet;
} // namespace ormel::db

namespace ormel::client::leases {

// The plots' cadastral numbers, one record each, into a GIS table.
class IGisExport {
public:
    virtual ~IGisExport() = default;
    virtual void Export(const QStringList& ACadNums, const QString& AFileName) = 0;
};
// The program's: a dBase III table (field KNUM, CP866 texts) the GIS reads; the old file stays when writing fails.
std::unique_ptr<IGisExport> MakeDbfGisExport();
IGisExport& GisExport();
void SetGisExport(std::unique_ptr<IGisExport> AExport); // none: the program's again

// The normalised cadastral numbers of the plots of the contracts (their objects' plots), in order.
QStringList ContractLandCadNums(const QList<int>& AContractIDs);
// Exports the plots of the contracts to the file of the GIS settings; the user is told the result.
bool ExportContractsToGis(const QList<int>& AContractIDs);

// The public cadastral map.
class ICadastralMap {
public:
    virtual ~ICadastralMap() = default;
    virtual bool Open(const QString& ACadNum) = 0;
};
// The map page of a cadastral number: the template with every "[KNum]" replaced by the number (percent-encoded);
// an empty template or number gives an empty address.
QUrl CadastralMapUrl(const QString& ATemplate, const QString& ACadNum);
// The program's: the template of the constant CadastralMapUrl opened in the desktop's browser.
std::unique_ptr<ICadastralMap> MakeUrlCadastralMap(std::function<bool(const QUrl&)> AOpenUrl = {});
ICadastralMap& CadastralMap();
void SetCadastralMap(std::unique_ptr<ICadastralMap> AMap);

// Opens the contract's document in the outside document system; raises "Не указан идентификатор договора в
// VADAZ" for a contract that has none.
void OpenContractDocument(db::TDataSet* AContract);

} // namespace ormel::client::leases

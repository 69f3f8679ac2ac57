/*
 * Hands a contract, or its whole group, to the outside register and writes the returned ids back
 * into the caller's dataset. Contract ids go out in a fixed order, the answer is cut at "|", and
 * the pieces are matched to the contracts by position, so both lists must have equal length. The
 * work moves the dataset's cursor, so it runs with controls and events off and ends by locating
 * the starting contract again. Export failures are raised as exceptions, while opening a document
 * reports its own failures in a dialog.
 */
#include "client/integrations/ZerevLeaseExport.h"

#include "client/integrations/ZerevSync.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/exports/OutsideLibraries.h"
#include "core/OrmelError.h"
#include "db/DataSet.h"
#include "db/Field.h"
#include "ui/Dialogs.h"

#include <QFile>
#include <QThread>
#include <QUuid>

namespace ormel::client::integrations {

namespace {

// Controls and events of the dataset off for the scope.
class TQuietDataSet {
public:
    // Borrows the dataset, which must outlive the guard. The destructor undoes the two steps in
    // reverse order, also when an exception leaves the scope.
    explicit TQuietDataSet(db::TDataSet* ADataSet)
        : FDataSet(ADataSet)
    {
        FDataSet->DisableControls();
        services::SwitchOffEvents(FDataSet);
    }
    ~TQuietDataSet()
    {
        services::SwitchOnEvents(FDataSet);
        FDataSet->EnableControls();
    }
    // A copied guard would switch events and controls back on a second time, so copying is
    // forbidden.
    TQuietDataSet(const TQuietDataSet&) = delete;
    TQuietDataSet& operator=(const TQuietDataSet&) = delete;

private:
    db::TDataSet* FDataSet;
};

// A field the dataset lacks counts as null, so callers need not know whether the query selected
// it. IntOf relies on this and gives 0 for a missing or null field.
bool IsNull(db::TDataSet* ADataSet, const char* AField)
{
    const db::TField* f = ADataSet->FindField(QString::fromLatin1(AField));
    return !f || f->IsNull();
}

int IntOf(db::TDataSet* ADataSet, const char* AField)
{
    return IsNull(ADataSet, AField) ? 0 : ADataSet->FieldByName(QString::fromLatin1(AField)).AsInteger();
}

// The stored id against the returned one; the database gives GUIDs in its own letter case and braces.
bool SameGuid(const QString& AStored, const QString& AReturned)
{
    const QUuid stored(AStored), returned(AReturned);
    // Parsed GUIDs compare without regard to case or braces. If either text does not parse, the
    // fallback compares strings: a returned "ab-1" matches a stored "{AB-1}".
    if (!stored.isNull() && !returned.isNull())
        return stored == returned;
    return AStored == QLatin1Char('{') + AReturned.toUpper() + QLatin1Char('}');
}

} // namespace

// "A|B|" gives A and B; "A||B" gives three pieces, so the empty one keeps its position and can be
// reported for its contract.
QStringList SplitZerevIDs(const QString& AText)
{
    QStringList ids = AText.split(QLatin1Char('|'));
    if (!ids.isEmpty() && ids.last().isEmpty())
        ids.removeLast();
    return ids;
}

// A single contract is returned without touching the database. For a group, a contract that is
// missing or has a null Group_ID matches no rows and ends in the exception.
std::vector<int32_t> GetGroupContractIDs(int AContractID, bool AForGroup)
{
    if (!AForGroup)
        return {int32_t(AContractID)};
    // in one order on every attempt: the outside register's answer pairs its ids with the contracts by position
    auto ds = services::CreateTempDataSet(QStringLiteral("SELECT a.ID FROM LArenda a WHERE a.Group_ID = "
                                                         "(SELECT g.Group_ID FROM LArenda g WHERE g.ID = :ID) ORDER BY a.ID"),
        true);
    ds->Params().Add(QStringLiteral("ID")).SetValue(Variant(int32_t(AContractID)));
    ds->Open();
    std::vector<int32_t> ids;
    for (ds->First(); !ds->Eof(); ds->Next())
        ids.push_back(ds->FieldByName(QStringLiteral("ID")).AsInteger());
    if (ids.empty())
        throw EOrmelError(QStringLiteral("Не удалось получить идентификато договора/группы договоров."));
    return ids;
}

// The pause comes before each removal, the first included. 201 rounds of 50 ms make about 10
// seconds; a file still there after that is left without an error, and a missing file returns at
// once.
void DeleteFileWithRetry(const QString& AFileName)
{
    for (int round = 0; round < 201 && QFile::exists(AFileName); ++round) {
        QThread::msleep(50);
        QFile::remove(AFileName);
    }
}

// Contracts are saved one by one with no rollback here: if the third fails, the first two keep
// their links and ids. A repeated export then compares those stored ids with the returned ones.
void ExportLArendaToZEREV(
    int AContractID, db::TDataSet* ADataSet, const QString& AFileName, bool AForGroup, int AFormatID, bool AAsPDF)
{
    const std::vector<int32_t> contracts = GetGroupContractIDs(AContractID, AForGroup);
    QString answer;
    DoRegisterArendaInZEREV(contracts, services::GetCurrentUserID(), AFileName, AForGroup, AAsPDF, answer);
    // An empty answer ends the export quietly, with nothing linked and the file left in place.
    if (answer.isEmpty())
        return;
    const QStringList ids = SplitZerevIDs(answer);
    if (ids.isEmpty())
        throw EOrmelError(QStringLiteral("Не удалось сформировать массив идентификаторов договоров в VADAZ"));
    // Checked before the first write, because one id too few or too many would attach ids to the
    // wrong contracts.
    if (ids.size() != qsizetype(contracts.size()))
        throw EOrmelError(QStringLiteral("VADAZ вернул неверное количество идентификаторов"));
    {
        TQuietDataSet quiet(ADataSet);
        // Called inside the guard's scope on both paths, so the return to the starting contract
        // also happens with events off.
        auto back = [&] { ADataSet->Locate(QStringLiteral("ID"), Variant(int32_t(AContractID))); };
        try {
            for (size_t i = 0; i < contracts.size(); ++i) {
                const QString contract = QString::number(contracts[i]);
                const QString& zerevID = ids[qsizetype(i)];
                if (zerevID.isEmpty())
                    throw EOrmelError(
                        QStringLiteral("Не указан идентификатор VADAZ для договора (") + contract + QLatin1Char(')'));
                if (!ADataSet->Locate(QStringLiteral("ID"), Variant(contracts[i])))
                    throw EOrmelError(QStringLiteral("Не удалось обновись запись договора (") + contract + QLatin1Char(')'));
                // The link is made before the stored id is looked at, so a repeated export
                // requests it again even for contracts that already have an id.
                CreateZerevLink(QStringLiteral("LArenda"), IntOf(ADataSet, "ID"), zerevID);
                if (!IsNull(ADataSet, "QADE_ID")) {
                    if (!SameGuid(ADataSet->FieldByName(QStringLiteral("QADE_ID")).AsString(), zerevID))
                        throw EOrmelError(
                            QStringLiteral("При повторном экспорте договора в VADAZ был возвращен идентификатор, отличающийся от "
                                           "ранее сохраненного! Обратитесь к разработчикам."));
                    continue;
                }
                // a supplementary agreement of a group is linked, its id not stored
                if (AForGroup && IntOf(ADataSet, "IsDopSogl") == 1)
                    continue;
                Variant resStr {QString()};
                // The server stores the id first and must answer 1; the local row is edited after
                // that. resStr supplies the text for the error message.
                const Variant r = services::Services().AppServer().Call(QStringLiteral("SetArendaGISODID"),
                    int32_t(IntOf(ADataSet, "ID")), zerevID, int32_t(IntOf(ADataSet, "SpState_ID")), resStr);
                if (r.IsEmptyOrNull() || r.AsInteger() != 1)
                    throw EOrmelError(QStringLiteral("Ошибка на сервере приложения!\r\n")
                        + (resStr.IsEmptyOrNull() ? QString() : resStr.AsString()));
                services::TNoChangeLog noLog(ADataSet);
                ADataSet->Edit();
                ADataSet->FieldByName(QStringLiteral("QADE_ID")).SetValue(Variant(QLatin1Char('{') + zerevID + QLatin1Char('}')));
                ADataSet->Post();
            }
        } catch (...) {
            back();
            throw;
        }
        back();
    }
    DeleteFileWithRetry(AFileName);
    // The cursor is back on AContractID here, so the document opened is that contract's, not the
    // last one of the group. A contract left without a stored id opens nothing.
    if (AFormatID == 2 && !IsNull(ADataSet, "QADE_ID") && !ADataSet->FieldByName(QStringLiteral("QADE_ID")).AsString().isEmpty())
        OpenZEREVDocument(ADataSet->FieldByName(QStringLiteral("QADE_ID")).AsString());
}

bool NoOtherDeliveredContractInGroup(db::TDataSet* ADataSet)
{
    // Id and group are read before filtering, since the filter hides this very row and moves the
    // cursor.
    const int id = IntOf(ADataSet, "ID");
    const Variant group = ADataSet->FieldByName(QStringLiteral("Group_ID")).Value();
    if (IntOf(ADataSet, "IsDopSogl") == 1)
        return false;
    const QString filter = ADataSet->Filter();
    const bool filtered = ADataSet->Filtered();
    bool result = false;
    {
        TQuietDataSet quiet(ADataSet);
        try {
            ADataSet->SetFiltered(false);
            // For contract 7 of group 3 this reads "Group_ID = 3 AND IsDopSogl = 0 AND DeliveryDat
            // IS NOT NULL AND ID <> 7". An empty result means no other such row among those the
            // dataset holds.
            ADataSet->SetFilter(QStringLiteral("Group_ID = %1 AND IsDopSogl = 0 AND DeliveryDat IS NOT NULL AND ID <> %2")
                                    .arg(group.IsEmptyOrNull() ? QStringLiteral("NULL") : QString::number(group.AsInteger()))
                                    .arg(id));
            ADataSet->SetFiltered(true);
            result = ADataSet->IsEmpty();
            // The filter is off while its text is swapped, then the caller's own text and state
            // return. The catch branch repeats this before rethrowing.
            ADataSet->SetFiltered(false);
            ADataSet->SetFilter(filter);
            ADataSet->SetFiltered(filtered);
        } catch (...) {
            ADataSet->SetFiltered(false);
            ADataSet->SetFilter(filter);
            ADataSet->SetFiltered(filtered);
            if (!ADataSet->Locate(QStringLiteral("ID"), Variant(int32_t(id))))
                ui::ShowErrorMsg(QStringLiteral("Не удалось спозиционироваться на текущем договоре в группе."));
            throw;
        }
        if (!ADataSet->Locate(QStringLiteral("ID"), Variant(int32_t(id))))
            ui::ShowErrorMsg(QStringLiteral("Не удалось спозиционироваться на текущем договоре в группе."));
    }
    return result;
}

// Each stage wraps its failure in a message of its own, and the outer catch shows it under a
// common heading. Failure to get the client is caught separately, so its text appears without that
// heading.
bool OpenZEREVDocument(const QString& ADocumentGUID)
{
    std::unique_ptr<services::IZEREVClient> client;
    try {
        client = services::GetZEREVIntf();
    } catch (const std::exception& e) {
        ui::ShowErrorMsg(QString::fromUtf8(e.what()), QStringLiteral("Ошибка"));
        return false;
    }
    try {
        QUuid guid;
        try {
            services::TextToGUID(ADocumentGUID, guid);
        } catch (const std::exception& e) {
            throw EOrmelError(QStringLiteral("Ошибка при приведении значения \"") + ADocumentGUID
                + QStringLiteral("\" к типу GUID\r") + QString::fromUtf8(e.what()));
        }
        bool opened = false;
        try {
            opened = client->OpenDocument(guid);
        } catch (const std::exception& e) {
            throw EOrmelError(QStringLiteral("Ошибка на стадии вызова метода COM-объекта\r") + QString::fromUtf8(e.what()));
        }
        if (!opened)
            throw EOrmelError(QStringLiteral("Документ не открыт в VADAZ."));
    } catch (const std::exception& e) {
        ui::ShowErrorMsg(
            QStringLiteral("Ошибка при открытии документа в VADAZ!\r") + QString::fromUtf8(e.what()), QStringLiteral("Ошибка"));
        return false;
    }
    return true;
}

} // namespace ormel::client::integrations

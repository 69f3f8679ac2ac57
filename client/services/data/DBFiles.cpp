/*
 * Moves the bodies of documents and pictures between local files and the server in pieces of
 * kFileChunkSize, exports pictures listed in an XML file, and passes a stored file to a plug-in
 * for viewing. Documents are compressed before upload and unpacked after download by way of a .tmp
 * file, while pictures travel unchanged. SaveFilesToDB takes its work from the dataset's LocalPath
 * column and needs the IDs of the rows to be known to the server already. A row whose upload fails
 * is dropped and the run goes on; download errors are thrown to the caller.
 */
#include "client/services/data/DBFiles.h"

#include "client/foundation/DSUnit.h"
#include "client/services/core/Services.h"
#include "client/services/core/StoredProcs.h"
#include "client/services/data/WorkingCopies.h"
#include "core/OrmelError.h"
#include "shared/CommonUnit.h"
#include "shared/FileUtils.h"
#include "shared/TempQuery.h"
#include "ui/OrmelProgressForm.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <optional>

namespace ormel::client::services {

namespace {

struct TStore {
    QString Table, Column, NameColumn;
};

TStore StoreOf(bool AIsFiles)
{
    return AIsFiles ? TStore {QStringLiteral("Files"), QStringLiteral("Body"), QStringLiteral("Name")}
                    : TStore {QStringLiteral("Pict"), QStringLiteral("Pict"), QStringLiteral("FileName")};
}

// Up to 201 tries, 50 ms apart, until the file is gone.
void DeleteFileWithRetries(const QString& AFileName)
{
    // The waits add up to about ten seconds. Events are processed between tries, so other handlers
    // of the program can run in the meantime. A file that still cannot be removed is left without
    // an error.
    for (int i = 0; i < 201 && QFile::exists(AFileName); ++i) {
        if (QFile::remove(AFileName))
            break;
        QCoreApplication::processEvents();
        WaitMilliseconds(50);
    }
}

// The wait window where the program has widgets.
class TProgress {
public:
    explicit TProgress(const QString& ATitle)
    {
        // Without a QApplication no widget may be created, so FForm stays null and the other
        // methods do nothing.
        if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
            FForm = std::make_unique<ui::TOrmelProgressForm>(nullptr);
            FForm->SetTitle(ATitle);
            FForm->ProgressBar->setRange(0, 1000);
            FForm->ProgressBar->setValue(0);
            FForm->show();
        }
    }
    void SetTitle(const QString& ATitle)
    {
        if (FForm)
            FForm->SetTitle(ATitle);
    }
    void Update(int64_t ADone, int64_t ATotal)
    {
        // An empty body has a total of 0, which must not reach the division below.
        if (!FForm || ATotal <= 0)
            return;
        // The bar counts in thousandths: 131072 of 1048576 bytes gives 125. Multiplying in 64 bits
        // before dividing keeps the fraction. Events are processed only when this number changes,
        // not on each call.
        const int v = static_cast<int>(ADone * 1000 / ATotal);
        if (v != FForm->ProgressBar->value()) {
            FForm->ProgressBar->setValue(v);
            QCoreApplication::processEvents();
        }
    }

private:
    std::unique_ptr<ui::TOrmelProgressForm> FForm;
};

QByteArray Compressed(const QString& AFileName)
{
    QFile in(AFileName);
    if (!in.open(QIODevice::ReadOnly))
        throw EOrmelError(QStringLiteral("Не удалось открыть файл \"%1\"").arg(AFileName));
    // The compressed result is held in memory as a whole, because WriteBody cuts it into pieces
    // and checks its total size.
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    ZCompressStream(&in, &out);
    return out.data();
}

QByteArray WholeFile(const QString& AFileName)
{
    QFile in(AFileName);
    if (!in.open(QIODevice::ReadOnly))
        throw EOrmelError(QStringLiteral("Не удалось открыть файл \"%1\"").arg(AFileName));
    return in.readAll();
}

int32_t BodyKind(bool AIsFiles)
{
    // The number by which the server tells documents from pictures. Reading, writing and deleting
    // all go through here, so they agree on it.
    return AIsFiles ? 1 : 2;
}

// The contents go to the server in pieces; the server checks the user's right and the order of the pieces.
void WriteBody(bool AIsFiles, int AID, const QByteArray& ABody)
{
    int32_t stored = 0;
    // The test for pos == 0 lets an empty body send one empty piece, so the server still gets a
    // call for it. A body of 300000 bytes goes as 131072, 131072 and 37856 bytes at positions 0,
    // 131072 and 262144.
    for (qsizetype pos = 0; pos < ABody.size() || pos == 0; pos += kFileChunkSize) {
        const QByteArray piece = ABody.mid(pos, kFileChunkSize);
        stored = Services()
                     .AppServer()
                     .Call(QStringLiteral("WriteFileBody"), BodyKind(AIsFiles), int32_t(AID), int32_t(pos), Variant(piece))
                     .AsInteger();
        if (ABody.isEmpty())
            break;
    }
    // Each reply replaces the one before, so the last one is compared with the full size. A
    // mismatch counts as a failed row in SaveFilesToDB.
    if (stored != ABody.size())
        throw EOrmelError(QStringLiteral("Не удалось передать файл полностью"));
}

} // namespace

void SaveFilesToDB(db::TClientDataSet* ADataSet, bool AIsFiles)
{
    if (!ADataSet || !ADataSet->Active())
        return;
    const TStore store = StoreOf(AIsFiles);
    auto* base = dynamic_cast<shared::IOrmelBaseDataSet*>(ADataSet);
    // Datasets of the program's own kind can also silence their events, which would otherwise fire
    // for each row visited. The same branch is taken again in restore.
    base ? base->DisableControlsAndEvents() : ADataSet->DisableControls();
    const int recNo = ADataSet->RecNo();
    auto restore = [&] {
        // Failed rows are deleted during the run, so the remembered number may now lie past the
        // end.
        if (recNo > 0 && recNo <= ADataSet->RecordCount())
            ADataSet->SetRecNo(recNo);
        base ? base->EnableControlsAndEvents() : ADataSet->EnableControls();
    };
    try {
        db::TField* localPath = ADataSet->FindField(QStringLiteral("LocalPath"));
        db::TField* localIsTemp = ADataSet->FindField(QStringLiteral("LocalPathIsTemp"));
        db::TField* nameField = ADataSet->FindField(store.NameColumn);
        // Going from last to first keeps the numbering right when a row is deleted. If row 2 of 3
        // goes, row 3 becomes row 2, but it has been handled already and the next is row 1.
        // Without a LocalPath field there is nothing to do.
        for (int r = ADataSet->RecordCount(); r >= 1 && localPath; --r) {
            ADataSet->SetRecNo(r);
            const QString path = localPath->AsString();
            if (path.isEmpty())
                continue;
            // Thrown outside the inner try, so a missing file stops the whole run and its row is
            // kept. Rows handled before it stay saved.
            if (!QFileInfo::exists(path))
                throw EOrmelError(QStringLiteral("Сохраняемый файл не существует!"));
            const int id = ADataSet->FieldByName(QStringLiteral("ID")).AsInteger();
            const QString name = nameField ? nameField->AsString() : QFileInfo(path).fileName();
            const bool isTemp = localIsTemp && !localIsTemp->IsNull() && localIsTemp->AsBoolean();
            // From here a failure concerns this row only: the handler below removes it and the
            // loop continues.
            try {
                const QByteArray body = AIsFiles ? Compressed(path) : WholeFile(path);
                WriteBody(AIsFiles, id, body);
                // the local columns are the client's own: clearing them is no change to save
                const bool log = ADataSet->LogChanges();
                ADataSet->SetLogChanges(false);
                try {
                    ADataSet->Edit();
                    localPath->Clear();
                    if (localIsTemp)
                        localIsTemp->Clear();
                    ADataSet->Post();
                } catch (...) {
                    // The flag must be put back on both paths, or later edits by the user would go
                    // unlogged.
                    ADataSet->SetLogChanges(log);
                    throw;
                }
                ADataSet->SetLogChanges(log);
                // The temporary file is deleted only after the upload and the Post have succeeded,
                // so a failed row leaves its local file on disk.
                if (isTemp)
                    DeleteFileWithRetries(path);
            } catch (const std::exception& e) {
                ShowError(QStringLiteral("Ошибка во время сохранения файла \"%1\" (%2).\r").arg(name, QString::fromUtf8(e.what()))
                    + QStringLiteral("Файл будет удален из карточки. ") + QStringLiteral("Необходимо прикрепить файл повторно!"));
                // the row goes from the card as it goes from the table: nothing is left to save for it
                const bool log = ADataSet->LogChanges();
                try {
                    // The failure may have come between Edit and Post, so a pending edit is
                    // cancelled before the row is deleted.
                    if (ADataSet->State() == db::dsEdit || ADataSet->State() == db::dsInsert)
                        ADataSet->Cancel();
                    ADataSet->SetLogChanges(false);
                    ADataSet->Delete();
                } catch (const std::exception&) {
                }
                ADataSet->SetLogChanges(log);
                // Uses the id and name read earlier, since the dataset's current row is a
                // different one after Delete.
                DeleteFileRecordFromDB(id, name, AIsFiles);
            }
        }
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

namespace {

// A body as it is stored, read through the server's file members in pieces; none for no such row.
std::optional<QByteArray> ReadBodyFromServer(int AID, bool AIsFiles)
{
    rpc::TAppServer& server = Services().AppServer();
    const int64_t size = server.Call(QStringLiteral("FileBodySize"), BodyKind(AIsFiles), int32_t(AID)).AsInteger();
    // A negative size means there is no such row; 0 is a stored but empty body and gives an empty
    // array.
    if (size < 0)
        return std::nullopt;
    QByteArray body;
    for (int64_t pos = 0; pos < size;) {
        const int64_t len = std::min<int64_t>(kFileChunkSize, size - pos);
        const QByteArray part
            = server.Call(QStringLiteral("ReadFileBody"), BodyKind(AIsFiles), int32_t(AID), int32_t(pos), int32_t(len)).AsBytes();
        if (part.isEmpty())
            break;
        body += part;
        // Advances by what arrived and not by what was asked for, so a shorter piece is continued
        // from the right place.
        pos += part.size();
    }
    return body;
}

} // namespace

bool LoadFileFromDB(int AID, const QString& ATargetFileName, bool AIsFiles)
{
    const QString tmpName = ATargetFileName + QStringLiteral(".tmp");
    // Removes the .tmp file on every way out, exceptions included. It is declared before the QFile
    // objects and so destroyed after them, when they have closed the file.
    struct TCleanUp {
        bool Files;
        QString Name;
        ~TCleanUp()
        {
            if (Files)
                DeleteFileWithRetries(Name);
        }
    } cleanUp {AIsFiles, tmpName};

    const int64_t size
        = Services().AppServer().Call(QStringLiteral("FileBodySize"), BodyKind(AIsFiles), int32_t(AID)).AsInteger();
    // Checked before the target is opened, so asking for a missing row does not truncate a file
    // that already exists.
    if (size < 0)
        throw EOrmelError(QStringLiteral("Запись с кодом %1 не найдена!").arg(AID));
    TProgress progress(QStringLiteral("Загрузка файла..."));
    QFile target(AIsFiles ? tmpName : ATargetFileName);
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EOrmelError(QStringLiteral("Не удалось создать файл \"%1\"").arg(target.fileName()));
    for (int64_t pos = 0; pos < size;) {
        const int64_t len = std::min<int64_t>(kFileChunkSize, size - pos);
        const QByteArray part
            = Services()
                  .AppServer()
                  .Call(QStringLiteral("ReadFileBody"), BodyKind(AIsFiles), int32_t(AID), int32_t(pos), int32_t(len))
                  .AsBytes();
        // An empty piece before the end would never advance pos, so it is treated as an error just
        // like a short write.
        if (part.isEmpty() || target.write(part) != part.size())
            throw EOrmelError(QStringLiteral("Ошибка записи файла \"%1\"").arg(target.fileName()));
        pos += part.size();
        progress.Update(pos, size);
    }
    // Closing flushes the buffered data; the .tmp file is read again from its start below.
    target.close();
    if (AIsFiles) {
        progress.SetTitle(QStringLiteral("Распаковка файла..."));
        QFile in(tmpName), out(ATargetFileName);
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw EOrmelError(QStringLiteral("Не удалось создать файл \"%1\"").arg(ATargetFileName));
        ZDecompressStream(&in, &out);
    }
    return true;
}

void DeleteFileRecordFromDB(int AID, const QString& AName, bool AIsFiles)
{
    // SaveFilesToDB calls this from its own error handling, so an exception must not get out and
    // end the run over the remaining rows.
    try {
        Services().AppServer().Call(QStringLiteral("DeleteFileBodyRow"), BodyKind(AIsFiles), int32_t(AID));
    } catch (const std::exception& e) {
        ShowError(
            QStringLiteral("Ошибка во время удаления файла \"%1\" из базы данных (%2)!").arg(AName, QString::fromUtf8(e.what())));
    }
}

void ExportObjPhotosForInvestmentMap(const QString& AXMLFileName)
{
    const QString folder = QFileInfo(AXMLFileName).absolutePath() + QStringLiteral("/ObjPhotoToInvestmentMap");
    if (!QDir().mkpath(folder)) {
        ShowError(QStringLiteral("Не удалось создать папку \"%1\"!").arg(folder));
        return;
    }
    // Clears the pictures of an earlier export, but only those matching the mask; other files in
    // the folder stay.
    DeleteFilesByMask(folder, QStringLiteral("ObjPhoto_*.*"));
    QFile xml(AXMLFileName);
    if (!xml.open(QIODevice::ReadOnly))
        throw EOrmelError(QStringLiteral("Не удалось открыть файл \"%1\"").arg(AXMLFileName));
    THourGlass hg;
    TProgress progress(QStringLiteral("Выгрузка фотографий..."));
    const QDir dir(folder);
    QXmlStreamReader r(&xml);
    // Counts open elements: the root is 1, its children 2, Photos 3 and the entries inside it 4.
    // An element called Photos at another depth is ignored.
    int depth = 0;
    bool inPhotos = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            ++depth;
            if (depth == 3 && r.name() == QLatin1String("Photos"))
                inPhotos = true;
            else if (depth == 4 && inPhotos) {
                const QString id = r.attributes().value(QStringLiteral("ID")).toString();
                // only the base name, and none that climbs out of the folder
                const QString given = r.attributes().value(QStringLiteral("FileName")).toString();
                // A name containing a separator or ".." is refused, not shortened to its last
                // part, so each file lands directly in the folder. This also refuses a harmless
                // name such as "a..b.jpg".
                const QString name = QFileInfo(given).fileName();
                bool idOk = false;
                // Without the ok flag a value that is not a number would read as 0 and be
                // requested as a picture ID.
                const int pictId = id.toInt(&idOk);
                if (!idOk || name.isEmpty() || name == QLatin1String("..") || name == QLatin1String(".")
                    || given.contains(QLatin1String("..")) || given.contains(QLatin1Char('/'))
                    || given.contains(QLatin1Char('\\')))
                    continue;
                // the picture through the server's file members, as every body is read
                std::optional<QByteArray> body = ReadBodyFromServer(pictId, false);
                if (!body)
                    continue;
                QFile out(dir.filePath(name));
                if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
                    out.write(*body);
            }
        } else if (r.isEndElement()) {
            // Tested before the count goes down, because the end of Photos arrives while depth is
            // still 3.
            if (depth == 3)
                inPhotos = false;
            --depth;
        }
    }
}

std::function<std::vector<TLoadedPlugin>()>& LoadedPlugins()
{
    // The tag type keeps this value apart from others of the same function type held by the
    // context.
    return Services().Value<struct LoadedPluginsTag, std::function<std::vector<TLoadedPlugin>()>>();
}

void ViewFileByPlugin(const QString& AViewerGUID, int AFileID)
{
    const QString title = QStringLiteral("Просмотр файла");
    if (AViewerGUID.isEmpty()) {
        ShowTitledMessage(title, QStringLiteral("Неверный GUID плагина"));
        return;
    }
    // The loaded plug-ins are compared by exact text, so braces are added when absent: "abc"
    // becomes "{abc}". Letter case has to match.
    const QString guid
        = AViewerGUID.startsWith(QLatin1Char('{')) ? AViewerGUID : QLatin1Char('{') + AViewerGUID + QLatin1Char('}');
    // The function is empty until the plug-in layer sets it, and calling an empty std::function
    // throws.
    const std::vector<TLoadedPlugin> plugins = LoadedPlugins() ? LoadedPlugins()() : std::vector<TLoadedPlugin> {};
    for (const TLoadedPlugin& p : plugins) {
        if (p.GUID != guid)
            continue;
        // The first plug-in with this GUID settles the matter, even when it cannot show files; no
        // other is tried.
        if (p.ViewFile)
            p.ViewFile(AFileID);
        else
            ShowTitledMessage(title, QStringLiteral("Невозможно открыть файл. Плагин не поддерживает просмотр файлов."));
        return;
    }
    ShowTitledMessage(title, QStringLiteral("Невозможно открыть файл. Подходящий плагин не найден."));
}

} // namespace ormel::client::services

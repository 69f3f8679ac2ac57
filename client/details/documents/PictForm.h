#pragma once
// The photos of an object, a land plot or a subject (T_PictFrm, alias "Pict"), kept in Pict as the
// image files were. A new or replaced picture waits in LocalPath until the card has saved the rows; the
// card's save stores it. The list sends no pictures: the one shown is read by its ID.
#include "client/details/attributes/TimeSlicedForm.h"

#include <QHash>
#include <QPixmap>
#include <QStringList>
#include <utility>
#include <vector>

class QGroupBox;
class QLabel;
class QMenu;
class QPainter;

namespace ormel::client::details {

// The name a photo gets: ABase, else ABase + " (n)" with the first n from 1 that no photo of APhotos
// (name, extension) holds with the extension, letters of either case alike. AOwn, when given, is the
// photo's own name + extension, taken as it is.
QString UniquePictName(
    const QString& ABase, const QString& AExt, const std::vector<std::pair<QString, QString>>& APhotos, const QString& AOwn = {});
// The file a photo is written to in the folder: AName + AExt, else AName + " (n)" + AExt, first free n.
QString FreeFileName(const QString& AFolder, const QString& AName, const QString& AExt);

// One printed photo: its object and its lines.
struct TPictPrintRow {
    QString Object, FileName, Desc, Dat;
    QPixmap Picture;
};
// The page of a photo: the picture over the four lines, centred when asked.
void PaintPictPage(QPainter& APainter, const QRect& APage, const TPictPrintRow& ARow, bool ACentre);

class T_PictFrm : public TTimeSlicedForm {
public:
    explicit T_PictFrm(QWidget* AParent = nullptr);
    ~T_PictFrm() override;
    static const TTimeSlicedDecl& Decl();

    // Adds the files; a file over the limit is reported and none is added. The number added.
    int AddPicts(const QStringList& AFileNames);
    void AddBtnClick();
    // The current photo's picture from the file, its name made unique among the others.
    bool ReplacePict(const QString& AFileName);
    void EditBtnClick();
    enum TWhich { wCurrent, wSelected, wAll };
    void DeletePicts(TWhich AWhich);
    // The photos written into the folder; the files written.
    QStringList UnLoadPicts(TWhich AWhich, const QString& AFolder);
    void UnLoadClick(TWhich AWhich);
    void BtnPrintClick();
    // The photos of the owner as printed, the current one first when AOnlyCurrent.
    std::vector<TPictPrintRow> PrintRows(bool AOnlyCurrent);
    // The current row's picture: its local file, else the stored one read by its ID.
    QPixmap CurrentPicture();
    void ShowPicture();

    int MaxPhotoSize = 0, OldFitZoom = 0;
    QString PhotoType;

    QLabel* DBImage = nullptr;
    QGroupBox* LMDGroupBox1 = nullptr;
    ui::TOrmelDataEditor *PictDatDBEdit = nullptr, *PictDescDBEdit = nullptr, *FileNameDBEdit = nullptr, *FileExtDBEdit = nullptr,
                         *IsPublicDBCheckBox = nullptr;
    QPushButton *EditBtn = nullptr, *UnLoadBtn = nullptr, *BtnPrint = nullptr, *FirstBtn = nullptr, *PriorBtn = nullptr,
                *NextBtn = nullptr, *LastBtn = nullptr;
    QMenu *DelPM = nullptr, *UnLoadPM = nullptr;

protected:
    void AfterOpen() override;
    void FillNewRow(bool) override { }
    void ApplyEditable(bool ARowEditable, bool AValueEditable) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QString PictFilter() const;
    QString SizeRefusal(const QStringList& AFileNames) const;
    std::vector<std::pair<QString, QString>> OtherPhotos(int AExceptID) const;
    std::vector<int> SelectedIDs() const;
    QHash<int, QPixmap> FStored; // pictures read from the database, by row
    QPixmap FShown;
};

} // namespace ormel::client::details

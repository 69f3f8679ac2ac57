#pragma once
// The result window of a query: a library query (its parameters asked, its text made) or a text a
// window gives with its caption and id column. The text runs as a read on the server a second after
// the window shows; the rows are shown, saved to a file, opened as cards, printed or handed to a
// mass operation, and a one-row XML answer is saved as the document it is.
#include "ui/OrmelForm.h"

#include <memory>

class QComboBox;
class QFileDialog;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;
class QToolButton;

namespace ormel::db {
class TDataSet;
}
namespace ormel::client {
class TOrmelClientDataSet;
}
namespace ormel::ui {
class TOrmelGrid;
class TOrmelGridDBTableView;
} // namespace ormel::ui

namespace ormel::client::reports {

class TQueryResultFrm : public ui::TOrmelForm {
public:
    explicit TQueryResultFrm(QWidget* AParent = nullptr);
    ~TQueryResultFrm() override;

    // A given text: no parameters, no right checked; the controls that need a library row are hidden.
    bool Init(QString SQL, QString IDFieldName, bool DirectQuery, QString Caption);
    // A library query by id, -1 the editor's query as it stands: false without the run right or when
    // the parameters were cancelled.
    bool InitByQueryID(int QueryID, bool DirectQuery);

    // The run (the timer's first tick).
    void TimerTimer();
    void SaveBtnClick();
    void ShowCardBtnClick();
    void PrintBtnClick();
    // All rows, or those the view shows after its filter, into a mass operation of its own.
    void ForMassOper(bool AShowing);
    void LMDButton1Click();
    // The one-field answer with an XML document saved to its file; the window closes after it.
    void SaveXMLResult();
    // The id column of the rows: the given or the query's, else the first of the usual names.
    QString ObjectIDFieldName() const;
    // The text run: the given one, or the query's with its parameters' values in place.
    QString FinalSQL() const { return FSQL; }

    int QueryID = 0;
    bool DirectQuery = false;
    QString ManualSQL, ManualCaption, ManualIDFieldName;
    std::unique_ptr<TOrmelClientDataSet> QueryCDS;

    QGroupBox* ResGroup = nullptr;
    ui::TOrmelGrid* ResultGrid = nullptr;
    ui::TOrmelGridDBTableView* ResultTableView = nullptr;
    QComboBox* SaveResultCombo = nullptr;
    QPushButton *SaveBtn = nullptr, *ShowCardBtn = nullptr, *PrintBtn = nullptr, *LMDButton1 = nullptr, *ExitBtn = nullptr;
    QToolButton* ForMassOperBtn = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QLabel* QtyLbl = nullptr;
    QTimer* Timer = nullptr;
    QFileDialog* SaveXMLDlg = nullptr;

private:
    bool Prepare(); // the parameters asked and the text made
    QString QueryField(const char* AName) const; // of the query row; empty for a given text
    void WriteOper(int AOper);
    QString FSQL;
    int FThemeID = 0;
};

} // namespace ormel::client::reports

#pragma once
// The parameter dialog of a library query (TShowQueryParamFrm): a label and an editor per parameter by its
// kind (text, whole number, date, number, a choice from a list), the last values of the query or its
// defaults, the required ones checked; on OK the values as SQL texts (Id, StrPos, Value) for the query's
// text. The texts only ever reach a read: the server runs a library query read-only.
// The parameter rows are placed by hand: a caption and an editor for each row of the query's parameters.
#include <QDialog>
#include <QString>
#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QScrollArea;
class QWidget;

namespace ormel::db {
class TDataSet;
}
namespace ormel::client {
class TOrmelClientDataSet;
}

namespace ormel::client::reports {

// One parameter row of the dialog.
struct TParamsInfo {
    int ParamType = 0; // 1, 2 text, 3 whole number, 4 date, 5 number, 6 a choice from a list
    QString Title;
    QWidget* EditComponent = nullptr; // none for a kind outside 1..6
    bool IsRequired = false;
    bool UseDelimiter = true;
    QString DafaultValue;
    QString Description;
};

// A text value as the query takes it: with the delimiter a quoted literal; without it the text enters
// the query as it stands, so it may only be empty, a number or numbers separated by commas (the keys of
// an "in (...)" list), else this raises.
QString ParamTextValue(const QString& AText, bool AUseDelimiter);
// Whether a text is a number or numbers separated by commas, blanks around them allowed.
bool IsNumberListText(const QString& AText);
// A date as "yyyymmdd", "00000000" for none, in quotes with the delimiter.
QString ParamDateValue(const QDate& ADate, bool AUseDelimiter);
// A number's text with its first "," made ".", empty for none.
QString ParamNumberValue(const QString& AText);

class TShowQueryParamFrm : public QDialog {
public:
    explicit TShowQueryParamFrm(QWidget* AParent = nullptr);
    ~TShowQueryParamFrm() override;
    bool Init(QString Caption, db::TDataSet* Query, db::TDataSet* Params, db::TDataSet* ParamValues);
    int ShowModal();
    // The editors' last values from the query's own file in the user's query folder.
    void RestoreParamValues();
    void SaveParamValues() const;
    // The values into the result rows.
    void FillParams();
    // False with the warning and the focus on the first required parameter left empty.
    bool CheckRequired();
    // False with the warning and the focus on the first text without the delimiter that is no list of numbers.
    bool CheckUnquotedTexts();
    void ClearBtnClick();
    // The default of the row put into its editor.
    void SetDefaultValue(const TParamsInfo& AInfo);
    // The file the values are kept in: "<QueryID>_params.ini" in the user's query folder.
    QString QueryParamStore() const;

    int QueryID = 0, Row = 1, TbOrder = 0, RowHeight = 25;
    std::vector<TParamsInfo> ParamsInfoList;
    std::vector<std::unique_ptr<TOrmelClientDataSet>> CDSList; // the choice lists
    QScrollArea* ScrollBox = nullptr;
    QWidget *CaptionPanel = nullptr, *EditorPanel = nullptr, *BottomPanel = nullptr;
    QLabel* RequiredNote = nullptr;
    QPushButton *OkBtn = nullptr, *CancelBtn = nullptr, *ClearBtn = nullptr;

private:
    void AddRow();
    db::TDataSet *FParams = nullptr, *FValues = nullptr;
};

} // namespace ormel::client::reports

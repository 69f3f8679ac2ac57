#pragma once
// The picker of the document-management system's registration cards: found by number, date and
// content through the system's own search interface under the workstation's login, one chosen.
#include "core/DateTime.h"
#include "ui/OrmelForm.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace ormel::client::integrations {

struct TDeloCard {
    int ISN = 0;
    QString RegNum;
    TDateTime DocDate; // 0 when the card has none
    QString Contents;
    struct {
        int RCKIND = 0;
    } DocGroup; // the card's document group and its kind
    QString DocKind; // the list's kind column: the group's kind as text
};

// A result set of the search interface over one criterion and its named parameters.
class IDeloResultSet {
public:
    virtual ~IDeloResultSet() = default;
    virtual void SetSource(const QString& ACriterion) = 0; // as GetCriterion gave it
    virtual void SetParam(const QString& AName, const QString& AValue) = 0;
    virtual void Fill() = 0;
    virtual int ItemCnt() = 0;
    virtual TDeloCard Item(int AIndex) = 0;
    virtual void Clear() = 0;
};

class IDeloSearchApi {
public:
    virtual ~IDeloSearchApi() = default;
    virtual void OpenWithParams(const QString& ALogId, const QString& APassword) = 0;
    virtual void Open() = 0;
    virtual bool Active() = 0;
    virtual QString ErrText() = 0;
    // The criterion a result set's source is set to.
    virtual QString GetCriterion(const QString& AName) = 0;
    virtual std::unique_ptr<IDeloResultSet> GetResultSet() = 0;
};

// Where the search interface comes from; the program's own raises (the system is not on this platform).
std::function<std::unique_ptr<IDeloSearchApi>()>& DeloSearchApiFactory();
// The run's one connection: dropped so the next search connects again.
void ResetDeloConnection();

struct TSelectedRCDelo {
    bool Selected = false;
    int ISN = 0;
    QString RegNum;
    TDateTime DocDate;
    int CorrType_ISN = 0;
};

class TSelectRCDeloFrm : public ui::TOrmelForm {
public:
    explicit TSelectRCDeloFrm(QWidget* AParent = nullptr);
    bool Init(int AOpenMode, int AFrmColor, const QString& ANum, TDateTime ADat, const QString& AAnnotat);
    void Search(const QString& ANum, const QString& AContents, TDateTime ADat);
    void FindBtnClick();
    void SelectBtnClick();
    void OpenRCBtnClick();
    const TSelectedRCDelo& SelectedRC() const { return FSelectedRC; }

    QLineEdit *NumEdit = nullptr, *DateEdit = nullptr, *ContentEdit = nullptr;
    QCheckBox* SubStrCB = nullptr;
    QPushButton *FindBtn = nullptr, *SelectBtn = nullptr, *CloseBtn = nullptr, *OpenRCBtn = nullptr;
    QTableWidget* Grid = nullptr;
    std::vector<TDeloCard> CDS;

private:
    TSelectedRCDelo FSelectedRC;
    bool FAllowSelect = false;
};

// The picker for one choice: shown modally, the chosen card copied into ASelectedRC.
void SelectRCDelo(
    int AOpenMode, int AFrmColor, const QString& ANum, TDateTime ADat, const QString& AAnnotat, TSelectedRCDelo& ASelectedRC);
QString DeloWindowTitle();

} // namespace ormel::client::integrations

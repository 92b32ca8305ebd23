#pragma once

// The preview window of the page printer: one stored page at a time, whole page, 100 % or
// page width and any typed zoom; prints all or some of the stored pages, saves them as a
// report file (".rep") and opens such files again.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/vcl/buttons.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"

namespace common {

class TWPrinter;

class TWPreviewFrm : public vcl::TForm {
public:
    TWPreviewFrm(vcl::TComponent* owner, TWPrinter* printer);
    ~TWPreviewFrm() override;

    vcl::TPanel* Panel1;
    vcl::TSpeedButton* FullPageBtn;
    vcl::TSpeedButton* Fit100Btn;
    vcl::TSpeedButton* PageWidthBtn;
    vcl::TSpeedButton* FirstBtn;
    vcl::TSpeedButton* PriorBtn;
    vcl::TSpeedButton* NextBtn;
    vcl::TSpeedButton* LastBtn;
    vcl::TSpeedButton* PrintBtn;
    vcl::TSpeedButton* PrintPageBtn;
    vcl::TSpeedButton* ButtonSave;
    vcl::TSpeedButton* ButtonLoad;
    vcl::TSpeedButton* ButtonClose;
    vcl::TComboBox* ComboBoxScale;
    vcl::TLabel* Label1;
    vcl::TSpinEdit* SpinEditPause;
    vcl::TLabel* Label2;
    vcl::TScrollBox* sb;
    vcl::TPaintBox* PaintBox1;
    vcl::TPanel* Panel2;
    vcl::TOpenDialog* OpenDialog1;
    vcl::TSaveDialog* SaveDialog1;

    int CurrentPage() const { return currentPage_; }
    // Shows the window without waiting; a modal preview disables the other windows until
    // it closes.
    void ShowFor(bool modal);
    // "页: %d / %d" in the status line, and the page buttons by the current page.
    void ShowPageStatus();
    std::string Status() const;
    void SetStatus(const std::string& text);
    void PaintPage(int n);
    // A new run of the page printer: its pages replace the shown ones.
    void RunRestarted();
    // The page printer goes before the window: the window closes without it.
    void DetachPrinter() { printer_ = nullptr; }
    // Applies a zoom text ("150" or "150%"); false with the message for a text that is no
    // number.
    bool ApplyScaleText(const std::string& text);

    void FullPageBtnClick(vcl::TObject* sender);
    void Fit100BtnClick(vcl::TObject* sender);
    void PageWidthBtnClick(vcl::TObject* sender);
    void PrintBtnClick(vcl::TObject* sender);
    void PrintPageBtnClick(vcl::TObject* sender);
    void ButtonSaveClick(vcl::TObject* sender);
    void ButtonLoadClick(vcl::TObject* sender);
    void ButtonCloseClick(vcl::TObject* sender);

private:
    vcl::TSpeedButton* Button(const char* name, const std::string& hint, int left, int group);
    void ApplyScale(int percent);
    void UpdateButtons();
    void ShowZoomText();
    void PaintBox1Paint(vcl::TObject* sender);
    void PaintBox1Click(vcl::TObject* sender);
    void ComboBoxScaleChange(vcl::TObject* sender);
    void FormCloseQuery(vcl::TObject* sender, bool& canClose);
    void FormClose(vcl::TObject* sender, vcl::TCloseAction& action);

    TWPrinter* printer_;
    int currentPage_ = 1;
    bool modal_ = false;
    bool typingScale_ = false;
    // The windows a modal preview disabled, each with the token that tells it still exists.
    std::vector<std::pair<vcl::TCustomForm*, std::weak_ptr<void>>> disabled_;
    vcl::TCustomForm* activeBefore_ = nullptr;
};

}  // namespace common

#include "registers/CapturarFotoWebCamDialog.h"

#include "common/Funcoes.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/CapturaVideo.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

namespace {

ui::TButton* botaoWebCam(ui::TForm& dono, const char* nome, const char* texto, int x, int y) {
    auto* b = ui::Place<ui::TButton>(&dono, &dono, nome, x, y, 97, 25, texto);
    return b;
}

}  // namespace

TdlgCapturarFotoWebCam::TdlgCapturarFotoWebCam(ui::TComponent* AOwner) : ui::TForm(AOwner) {
    SetName("dlgCapturarFotoWebCam");
    SetCaption("Capturar foto");
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poScreenCenter);
    SetClientWidth(434);
    SetClientHeight(346);
    shpMoldura = ui::Place<ui::TShape>(this, this, "shpMoldura", 8, 8, 322, 242);
    img1 = ui::Place<ui::TImage>(this, this, "img1", 9, 9, 320, 240);
    img1->Stretch = true;
    img1->Proportional = true;
    cbb1 = ui::Place<ui::TComboBox>(this, this, "cbb1", 8, 258, 322, 21);
    cbb1->SetStyle(ui::csDropDownList);
    btnCapturar = botaoWebCam(*this, "btnCapturar", "Capturar", 337, 8);
    btnCapturar->OnClick = [this](ui::TObject*) { Capturar(); };
    btnPreVisualizar = botaoWebCam(*this, "btnPreVisualizar", "Pré-Visualizar", 337, 39);
    btnPreVisualizar->OnClick = [this](ui::TObject*) { PreVisualizar(); };
    btnOk = botaoWebCam(*this, "btnOk", "&Ok", 256, 313);
    btnOk->SetWidth(75);
    btnOk->ModalResult = ui::mrOk;
    btnCancelar = botaoWebCam(*this, "btnCancelar", "&Cancelar", 337, 313);
    btnCancelar->SetWidth(75);
    btnCancelar->ModalResult = ui::mrCancel;
    btnCancelar->Cancel = true;
    OnCreate = [this](ui::TObject* s) { FormCreate(s); };
    OnClose = [this](ui::TObject* s, ui::TCloseAction& a) { FormClose(s, a); };
}

TdlgCapturarFotoWebCam::~TdlgCapturarFotoWebCam() {
    if (FCaptura) FCaptura->Parar();
}

void TdlgCapturarFotoWebCam::FormCreate(ui::TObject*) {
    FCaptura = ui::CriarCapturaVideo();
    for (const std::string& d : FCaptura->Dispositivos()) cbb1->Items().Add(d);
    {
        rtl::TIniFile ini(ArquivoIniUsuario());
        FDispositivo = ini.ReadString("WebCam", "Device", "");
    }
    int i = cbb1->Items().IndexOf(FDispositivo);
    if (i < 0 && cbb1->Items().Count() == 1) i = 0;
    cbb1->SetItemIndex(i);
    ligarCamera();
}

void TdlgCapturarFotoWebCam::ligarCamera() {
    const std::string nome = rtl::Trim(cbb1->Text());
    if (nome.empty()) return;
    try {
        // Until "Pré-Visualizar" each frame is only kept.
        FCaptura->Iniciar(nome, [this](const ui::TBitmap& q) { FQuadro = q; });
        FCameraLigada = true;
    } catch (const std::exception&) {
        FCameraLigada = false;
    }
}

void TdlgCapturarFotoWebCam::mostrarQuadro() {
    if (FQuadro.Empty()) FCaptura->CopiarQuadro(FQuadro);
    if (FQuadro.Empty()) return;
    img1->LoadFromBytes(ui::GravarJPEG(FQuadro, 85));
}

void TdlgCapturarFotoWebCam::PreVisualizar() {
    if (!FCameraLigada) return;
    FCaptura->SetAoQuadro([this](const ui::TBitmap& q) {
        FQuadro = q;
        mostrarQuadro();
    });
    mostrarQuadro();
}

void TdlgCapturarFotoWebCam::Capturar() {
    if (!FCameraLigada) throw rtl::Exception("A Webcam precisa estar ligada!");
    FCaptura->SetAoQuadro([this](const ui::TBitmap& q) { FQuadro = q; });
    mostrarQuadro();
    FFoto = FQuadro;
}

void TdlgCapturarFotoWebCam::FormClose(ui::TObject*, ui::TCloseAction&) {
    if (FCaptura) FCaptura->Parar();
    FCameraLigada = false;
    img1->Picture().Clear();
    img1->PictureChanged();
    rtl::TIniFile ini(ArquivoIniUsuario());
    ini.WriteString("WebCam", "Device", cbb1->Text());
    ini.UpdateFile();
}

bool CapturarFotoWebCam(ui::TBitmap& Foto) {
    auto* dlg = ui::New<TdlgCapturarFotoWebCam>(nullptr);
    bool ok = false;
    try {
        ok = dlg->ShowModal() == ui::mrOk && !dlg->Foto().Empty();
        if (ok) Foto = dlg->Foto();
    } catch (...) {
        ui::Free(dlg);
        throw;
    }
    ui::Free(dlg);
    return ok;
}

}  // namespace quarv

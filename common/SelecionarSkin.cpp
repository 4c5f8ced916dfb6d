#include "common/SelecionarSkin.h"

#include <sys/stat.h>

#include <algorithm>
#include <set>

#include "common/Atualizador.h"
#include "common/CRC.h"
#include "common/Funcoes.h"
#include "common/Progresso.h"
#include "common/ServicosFabricante.h"
#include "common/UnitDados.h"
#include "platform/net/Http.h"
#include "platform/os/Process.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Zip.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

TSkinData MotorSkinJanelas() {
    return TSkinData{[](const std::string& arquivo) { ui::ApplySkin(rtl::ReadFileBytes(arquivo)); },
                     [] { ui::ApplySkin({}); }};
}


namespace {

constexpr const char* kErroDownload = "Erro no download do arquivo. Tente novamente";

// The user's skins (where a download goes) and those the install put beside
// the program (Funcoes.h).
std::string pastaSkins() { return PastaSkinsUsuario(); }
std::string pastaSkinsEntregues() { return PastaAplicacao() + "Skins/"; }

void apagarBaixado(const std::string& arquivo) {
    rtl::DeleteFile(arquivo);
    rtl::DeleteFile(arquivo + ".sig");
}

// A folder only the user can enter, removed with the object.
struct TPastaPropria {
    TPastaPropria() : pasta(rtl::CreateTempDir({}, "quarv-download")) {}
    ~TPastaPropria() {
        try {
            rtl::DeleteTree(pasta);
        } catch (...) {
        }
    }
    std::string pasta;
};

// Every entry below "Skins/" of the user's data folder: names that already
// begin with "Skins/" keep it, the others go into it. The zip layer refuses
// names that climb out.
void extrairSkins(const std::string& zip) {
    const std::vector<rtl::TZipEntry> entradas = rtl::ZipList(zip);
    if (entradas.empty()) throw rtl::Exception("Erro: nenhum arquivo no arquivo .zip");
    const bool comPasta = std::all_of(entradas.begin(), entradas.end(), [](const rtl::TZipEntry& e) {
        return rtl::StartsText("Skins/", rtl::StringReplace(e.Name, "\\", "/", rtl::rfReplaceAll));
    });
    const std::string destino = comPasta ? PastaDados() : pastaSkins();
    rtl::ForceDirectories(destino);
    rtl::ZipExtractAll(zip, destino);
}

}  // namespace

TLinkFabricante LerLinkFabricante(const std::string& Secao) {
    const net::THttpResponse r = ClienteServicosWeb().Get(UrlServicoWeb("/ws/links.txt"));
    if (!r.Ok()) throw rtl::Exception("Erro ao obter os parâmetros do servidor");
    rtl::TStringList linhas;
    linhas.SetText(r.Body);
    rtl::TMemIniFile ini("");
    ini.SetStrings(linhas);
    TLinkFabricante l{rtl::Trim(ini.ReadString(Secao, "URL", "")), rtl::Trim(ini.ReadString(Secao, "CRC32", ""))};
    if (l.CRC32.empty()) throw rtl::Exception("Erro ao obter os parâmetros do servidor");
    return l;
}

bool ArquivoFabricanteValido(const std::string& Arquivo, const std::string& CRC32) {
    return rtl::FileExists(Arquivo) && TextoHash(CalcularHashArquivo(Arquivo)) == CRC32 &&
           AssinaturaConfiguradaValida(Arquivo);
}

void BaixarArquivoFabricante(const TLinkFabricante& Link, const std::string& Destino, TFProgresso* Progresso) {
    apagarBaixado(Destino);
    net::TProgressoHttp acompanhar;
    if (Progresso)
        acompanhar = [Progresso](int64_t atual, int64_t total) {
            if (!Progresso->Visible()) Progresso->Show();
            if (total > 0) Progresso->SetMaxValue(static_cast<int>(std::min<int64_t>(total, INT32_MAX)));
            try {
                Progresso->SetProgresso(static_cast<int>(std::min<int64_t>(atual, INT32_MAX)));
            } catch (const EProcessoInterrompido&) {
                return false;
            }
            return !Progresso->Parar();
        };
    bool baixado = false;
    try {
        baixado = ClienteServicosWeb().Download(Link.URL, Destino, acompanhar).Ok() &&
                  ClienteServicosWeb().Download(Link.URL + ".sig", Destino + ".sig").Ok();
    } catch (const net::ENetError&) {
        baixado = false;
    }
    if (!baixado || !ArquivoFabricanteValido(Destino, Link.CRC32)) {
        apagarBaixado(Destino);
        throw rtl::Exception(kErroDownload);
    }
}

// ---- The dialog -------------------------------------------------------------------

TFormSelecionarSkin::TFormSelecionarSkin(ui::TComponent* AOwner) : ui::TForm(AOwner) {
    SetName("FormSelecionarSkin");
    SetCaption("Selecionar skin");
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poScreenCenter);
    SetClientWidth(300);
    SetClientHeight(330);
    cbAtivarSkins = ui::Place<ui::TCheckBox>(this, this, "cbAtivarSkins", 8, 8, 150, 17, "Ativar skins");
    cbAtivarSkins->OnClick = [this](ui::TObject*) { AtivarClicado(); };
    lbSkins = ui::Place<ui::TListBox>(this, this, "lbSkins", 8, 30, 284, 240);
    lbSkins->SetEnabled(false);
    lbSkins->OnClick = [this](ui::TObject*) { SkinClicada(); };
    lblDownload = ui::Place<ui::TLabel>(this, this, "lblDownload", 8, 278, 150, 13, "Fazer download de skins");
    ui::TFont f = lblDownload->Font();
    f.Color = ui::clBlue;
    f.Style |= ui::fsUnderline;
    lblDownload->SetFont(f);
    lblDownload->SetCursor(ui::crHandPoint);
    lblDownload->OnClick = [this](ui::TObject*) { FazerDownload(); };
    btnOk = ui::Place<ui::TButton>(this, this, "btnOk", 136, 298, 75, 25, "OK");
    btnOk->ModalResult = ui::mrOk;
    btnOk->SetDefault(true);
    btnCancelar = ui::Place<ui::TButton>(this, this, "btnCancelar", 217, 298, 75, 25, "Cancelar");
    btnCancelar->ModalResult = ui::mrCancel;
    btnCancelar->Cancel = true;
    OnCreate = [this](ui::TObject*) {
        RestaurarPosicaoForm(*this);
        CarregarSkins();
    };
    OnClose = [this](ui::TObject*, ui::TCloseAction&) { SalvarPosicaoForm(*this); };
}

bool TFormSelecionarSkin::AtivarSkins() const { return cbAtivarSkins->Checked(); }

void TFormSelecionarSkin::SetAtivarSkins(bool Valor) { cbAtivarSkins->SetChecked(Valor); }

std::string TFormSelecionarSkin::SkinSelecionada() const {
    const int i = lbSkins->ItemIndex();
    return i >= 0 ? lbSkins->Items()[i] : std::string();
}

void TFormSelecionarSkin::SetSkinSelecionada(const std::string& Valor) {
    const int i = lbSkins->Items().IndexOf(Valor);
    if (i >= 0) lbSkins->SetItemIndex(i);
}

void TFormSelecionarSkin::CarregarSkins() {
    const std::string atual = SkinSelecionada();
    lbSkins->Items().Clear();
    std::set<std::string> nomes;
    for (const std::string& pasta : {pastaSkins(), pastaSkinsEntregues()})
        for (const std::string& nome : rtl::FindFiles(pasta, "*.skn")) nomes.insert(nome);
    for (const std::string& nome : nomes) lbSkins->Items().Add(nome);
    SetSkinSelecionada(atual);
}

void TFormSelecionarSkin::aplicarSelecionada() {
    const std::string nome = SkinSelecionada();
    if (!nome.empty() && FSkinData.Carregar) FSkinData.Carregar(ArquivoSkin(nome));
}

void TFormSelecionarSkin::SkinClicada() { aplicarSelecionada(); }

void TFormSelecionarSkin::AtivarClicado() {
    const bool ativo = cbAtivarSkins->Checked();
    lbSkins->SetEnabled(ativo);
    if (ativo && lbSkins->Count() > 0 && lbSkins->ItemIndex() < 0) lbSkins->SetItemIndex(0);
    if (FSkinData.Desativar) FSkinData.Desativar();
    if (ativo) aplicarSelecionada();
}

void TFormSelecionarSkin::FazerDownload() {
    const TLinkFabricante link = LerLinkFabricante("Skins");
    TPastaPropria temporaria;
    const std::string zip = temporaria.pasta + "/Skins.zip";
    auto* progresso = ui::New<TFProgresso>(this, "Fazendo download de skins...");
    try {
        BaixarArquivoFabricante(link, zip, progresso);
        progresso->SetStatus("Extraindo arquivos...");
        extrairSkins(zip);
        apagarBaixado(zip);
    } catch (...) {
        ui::Free(progresso);
        throw;
    }
    ui::Free(progresso);
    CarregarSkins();
}

void SelecionarSkin(TSkinData SkinData) {
    rtl::TIniFile ini(ArquivoIniUsuario());
    const std::string secao = NomeBaseDados() + ".Configurações";
    auto* f = ui::New<TFormSelecionarSkin>(nullptr);
    try {
        f->SetSkinData(std::move(SkinData));
        f->SetAtivarSkins(ini.ReadBool(secao, "AtivarSkins", ini.ReadBool("Configurações", "AtivarSkins", false)));
        f->lbSkins->SetEnabled(f->AtivarSkins());
        f->SetSkinSelecionada(ini.ReadString(secao, "Skin", ini.ReadString("Configurações", "Skin", "")));
        if (f->ShowModal() == ui::mrOk) {
            ini.WriteString(secao, "Skin", f->SkinSelecionada());
            ini.WriteBool(secao, "AtivarSkins", f->AtivarSkins());
            ini.UpdateFile();
        }
    } catch (...) {
        ui::Free(f);
        throw;
    }
    ui::Free(f);
}

// ---- Remote support -----------------------------------------------------------------

std::string ArquivoSuporteRemoto() {
    const rtl::TIniFile ini(ArquivoIniComum());
    const std::string nome = rtl::ExtractFileName(rtl::Trim(ini.ReadString("ServicosWeb", "SuporteRemoto", "")));
    return PastaDados() + (nome.empty() || nome == "." || nome == ".." ? std::string("SuporteRemoto") : nome);
}

void AtivarSuporteRemoto() {
    const rtl::TIniFile ini(ArquivoIniComum());
    const std::string telefone = rtl::Trim(ini.ReadString("ServicosWeb", "TelefoneSuporte", ""));
    std::string texto =
        "ACESSO REMOTO\r\r"
        "Se solicitado por um de nossos atendentes, clique em OK para ativar o acesso remoto.\r\r"
        "Serão mostrados um ID e uma SENHA, que devem ser informados ao atendente. O acesso fica disponível "
        "enquanto o módulo de acesso remoto estiver aberto.\r\r"
        "Em caso de dúvida sobre a identidade do atendente, não informe o ID e a SENHA.";
    if (!telefone.empty()) texto += "\r\rSuporte: " + telefone;
    if (ui::MessageDlg(texto, ui::mtConfirmation, ui::mbOKCancel) != ui::mrOk) return;
    const TLinkFabricante link = LerLinkFabricante("TeamViewer");
    const std::string arquivo = ArquivoSuporteRemoto();
    auto* progresso = ui::New<TFProgresso>(ui::Application().MainForm(),
                                           "Fazendo download do componente de acesso remoto...");
    try {
        if (!ArquivoFabricanteValido(arquivo, link.CRC32)) {
            // Downloaded beside the program under another name, put in place
            // only once checked.
            const std::string novo = arquivo + ".novo";
            BaixarArquivoFabricante(link, novo, progresso);
            rtl::DeleteFile(arquivo);
            rtl::DeleteFile(arquivo + ".sig");
            if (!rtl::RenameFile(novo + ".sig", arquivo + ".sig") || !rtl::RenameFile(novo, arquivo)) {
                apagarBaixado(novo);
                throw rtl::Exception(kErroDownload);
            }
        }
    } catch (...) {
        ui::Free(progresso);
        throw;
    }
    ui::Free(progresso);
    if (!ArquivoFabricanteValido(arquivo, link.CRC32)) throw rtl::Exception(kErroDownload);
    ::chmod(arquivo.c_str(), 0755);
    os::StartProgram(arquivo, {}, PastaAplicacao());
}

}  // namespace quarv

/*
 * Builds the options page of the EFD-Contribuições file, keeps its choices and connects page and
 * generator to the fiscal files dialog. The choices reach the generator by two routes: four go
 * through the per-user INI file, while filing kind, receipt and special situation wait in a static
 * object for as long as the program runs. GravarConfiguracao fills both routes from the controls,
 * and LerOpcoes reads both into a TDMSPEDPISCofins without needing a frame. So the callback
 * returned by the page has to run before the generator callback, or the run uses the choices of an
 * earlier one.
 */
#include "business/declarations/pis-cofins/SPEDPISCofins0000Frame.h"

#include <algorithm>

#include "business/declarations/ArquivosFiscaisDialog.h"
#include "business/declarations/pis-cofins/DadosSPEDPISCofins.h"
#include "business/declarations/pis-cofins/ListaDBdlg.h"
#include "business/tax/ApuracaoPisCofins.h"
#include "common/Funcoes.h"
#include "common/Progresso.h"
#include "common/UnitCaminhoBD.h"
#include "framework/ControlesCadastro.h"
#include "platform/db/IBDatabase.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

using namespace rtl;

namespace quarv {

namespace {

// The constructor, SalvarOpcoes and LerOpcoes each spell the key names of this section themselves.
// A key renamed in one of them alone would quietly fall back to its default in the others.
const char* const secaoEFD = "EFD Contribuições";
const char* const aviso =
    "De acordo com o Guia Prático da EFD Contribuições: \"Não devem ser informados documentos fiscais que não se "
    "refiram a operações geradoras de receitas ou de créditos de PIS/Pasep e de Cofins\".\r\nCaso esta opção esteja "
    "marcada, os documentos fiscais que não indiquem receita ou crédito do imposto serão gerados no arquivo.\r\nA "
    "geração dos documentos sem receita ou crédito de imposto não causa rejeição do arquivo, e pode ser útil para "
    "localizar possíveis erros de preenchimento.";

// What the last screen chose that is not stored: the filing kind, the
// receipt and the special situation, for the generator of this dialog.
struct TUltimaTela {
    // The defaults describe an original filing with no receipt and no special situation, which is
    // what LerOpcoes hands over until GravarConfiguracao has run once.
    std::string TipoEscrituracao = "0", NumeroRecibo, SituacaoEspecial;
};
TUltimaTela& UltimaTela() {
    static TUltimaTela t;
    return t;
}

// The position of an item is the code that gets stored or sent, so the items must stay in the
// order of their printed numbers: "3 - Incorporação" at index 3 becomes "3". A new item belongs at
// the end.
ui::TComboBox* ListaEFD(TFrameSPEDPISCofins0000* f, const char* nome, int x, int y, int largura,
                        std::initializer_list<const char*> itens) {
    auto* c = ui::Place<ui::TComboBox>(f, f, nome, x, y, largura, 21);
    c->SetStyle(ui::csDropDownList);
    for (const char* i : itens) c->Items().Add(i);
    return c;
}

// A stored index: 255 or one beyond the list gives no choice.
int IndiceGuardado(int Valor, const ui::TComboBox* c) { return Valor >= 0 && Valor < c->Items().Count() ? Valor : -1; }
// The counterpart of IndiceGuardado: no choice, index -1, is stored as 255, which lies beyond the
// lists stored here and so loads as -1 again.
int ParaByte(int Indice) { return Indice < 0 ? 255 : Indice; }
// For the generator: 2 becomes "2", while 255 or a negative number becomes an empty text, so that
// no choice stays distinct from code 0.
std::string IndiceTexto(int Valor) { return Valor == 255 || Valor < 0 ? std::string() : IntToStr(Valor); }

}  // namespace

TFrameSPEDPISCofins0000::TFrameSPEDPISCofins0000(ui::TComponent* AOwner) : ui::TFrame(AOwner) {
    SetName("FrameSPEDPISCofins0000");
    SetBounds(0, 0, 560, 150);
    ui::Place<ui::TLabel>(this, this, "lbTipoEscrituracao", 8, 6, 150, 13, "&Tipo de escrituração:");
    cbTipoEscrituracao = ListaEFD(this, "cbTipoEscrituracao", 160, 2, 140, {"0 - Original", "1 - Retificadora"});
    cbTipoEscrituracao->SetItemIndex(0);
    auto* lbSituacaoEspecial =
        ui::Place<ui::TLabel>(this, this, "lbSituacaoEspecial", 310, 6, 110, 13, "&Situação especial:");
    cbSituacaoEspecial = ListaEFD(this, "cbSituacaoEspecial", 424, 2, 132,
                                  {"0 - Abertura", "1 - Cisão", "2 - Fusão", "3 - Incorporação", "4 - Encerramento"});
    lbNumRecibo = ui::Place<ui::TLabel>(this, this, "lbNumRecibo", 8, 30, 232, 13,
                                        "&Nº do Recibo da escrituração anterior:");
    edNumRecibo = ui::Place<ui::TEdit>(this, this, "edNumRecibo", 244, 26, 312, 21);
    ui::Place<ui::TLabel>(this, this, "lbIncidencia", 8, 54, 150, 13, "Incidência &tributária:");
    cbIncidencia = ListaEFD(this, "cbIncidencia", 160, 50, 396,
                            {"0 - Escrituração de operações com incidencia exclusivamente no regime não cumulativo",
                             "1 - Escrituração de operações com incidencia exclusivamente no regime cumulativo",
                             "2 - Escrituração de operações com incidencia nos regimes cumulativo e não cumulativo"});
    lblMetodoApropriacao =
        ui::Place<ui::TLabel>(this, this, "lblMetodoApropriacao", 8, 78, 150, 13, "&Método de apropriação:");
    cbMetodoApropriacao = ListaEFD(this, "cbMetodoApropriacao", 160, 74, 396,
                                   {"0 - Método de apropriação direta",
                                    "1 - Método de rateio proporcional (receita bruta)"});
    ui::Place<ui::TLabel>(this, this, "lbTipoContribuicao", 8, 102, 150, 13, "Tipo de &contribuição:");
    cbTipoContribuicao = ListaEFD(
        this, "cbTipoContribuicao", 160, 98, 396,
        {"0 - Apuração da Contribuição Exclusivamente a Alíquota Básica",
         "1 - Apuração da Contribuição a Alíquotas Específicas (Diferenciadas e/ou por Unidade de Medida de Produto)"});
    chkGerarDoctoSRecOuCred = ui::Place<ui::TCheckBox>(this, this, "chkGerarDoctoSRecOuCred", 8, 128, 330, 17,
                                                       "Gerar documentos sem receita ou crédito");
    BitBtn1 = ui::Place<ui::TButton>(this, this, "BitBtn1", 456, 124, 100, 25, "&Dados Filiais");
    // The three lists as wide as their longest item, the frame's right edge
    // with them.
    int largura = 0;
    for (ui::TComboBox* c : {cbIncidencia, cbMetodoApropriacao, cbTipoContribuicao})
        largura = std::max(largura, LarguraParaItens(*c));
    // The design width of these lists is 396, ending at 556. If the longest item needs 500, alem
    // is 160 + 500 - 556 = 104: the lists grow to 500, the frame from 560 to 664, and the special
    // situation list moves from 424 to 528. A narrower need gives a negative alem and draws the
    // frame in.
    const int alem = 160 + largura - 556;
    for (ui::TComboBox* c : {cbIncidencia, cbMetodoApropriacao, cbTipoContribuicao}) c->SetWidth(largura);
    edNumRecibo->SetWidth(edNumRecibo->Width() + alem);
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{lbSituacaoEspecial, cbSituacaoEspecial, BitBtn1})
        c->SetLeft(c->Left() + alem);
    SetWidth(Width() + alem);

    TIniFile ini(ArquivoIniUsuario());
    cbIncidencia->SetItemIndex(IndiceGuardado(ini.ReadInteger(secaoEFD, "IncidenciaTributaria", 0), cbIncidencia));
    cbMetodoApropriacao->SetItemIndex(
        IndiceGuardado(ini.ReadInteger(secaoEFD, "MetodoApropriacao", 0), cbMetodoApropriacao));
    cbTipoContribuicao->SetItemIndex(IndiceGuardado(ini.ReadInteger(secaoEFD, "TipoContribuicao", 0), cbTipoContribuicao));
    // Loading the stored flag shows no warning: the handler comes after.
    chkGerarDoctoSRecOuCred->SetChecked(ini.ReadBool(secaoEFD, "GerarDoctoSRecOuCred", true));
    chkGerarDoctoSRecOuCred->OnClick = [this](ui::TObject*) { chkGerarDoctoSRecOuCredClick(); };
    cbIncidencia->OnChange = [this](ui::TObject*) { cbIncidenciaChange(); };
    cbTipoEscrituracao->OnChange = [this](ui::TObject*) { cbTipoEscrituracaoChange(); };
    BitBtn1->OnClick = [this](ui::TObject*) { BitBtn1Click(); };
    // Called by hand so that the enabled state fits the loaded values from the start. With a
    // stored incidence of 1 this also clears the method just loaded.
    cbIncidenciaChange();
    cbTipoEscrituracaoChange();
}

void TFrameSPEDPISCofins0000::cbIncidenciaChange() {
    const int i = cbIncidencia->ItemIndex();
    // The method applies only where the non-cumulative regime takes part, codes 0 and 2. Code 1
    // and no choice (-1) both switch it off.
    const bool metodo = i == 0 || i == 2;
    cbMetodoApropriacao->SetEnabled(metodo);
    lblMetodoApropriacao->SetEnabled(metodo);
    // Cleared as well as disabled, so that SalvarOpcoes stores 255 and the generator gets an empty
    // method. Returning to code 0 or 2 enables the list again but leaves it without a choice.
    if (!metodo) cbMetodoApropriacao->SetItemIndex(-1);
}

void TFrameSPEDPISCofins0000::cbTipoEscrituracaoChange() {
    const bool retificadora = cbTipoEscrituracao->ItemIndex() == 1;
    lbNumRecibo->SetEnabled(retificadora);
    edNumRecibo->SetEnabled(retificadora);
}

void TFrameSPEDPISCofins0000::chkGerarDoctoSRecOuCredClick() {
    if (chkGerarDoctoSRecOuCred->Checked()) ui::MessageDlg(aviso, ui::mtWarning, ui::mbOK);
}

void TFrameSPEDPISCofins0000::BitBtn1Click() {
    TdlgListaDBFiliais d(nullptr);
    d.ShowModal();
}

std::string TFrameSPEDPISCofins0000::TipoEscrituracao() const {
    return IntToStr(cbTipoEscrituracao->ItemIndex() < 0 ? 0 : cbTipoEscrituracao->ItemIndex());
}
std::string TFrameSPEDPISCofins0000::NumReciboAnterior() const { return edNumRecibo->Text(); }
std::string TFrameSPEDPISCofins0000::SituacaoEspecial() const {
    // Here no choice must not become 0, because 0 is a real situation, "0 - Abertura"; an empty
    // text stands for none.
    return cbSituacaoEspecial->ItemIndex() < 0 ? std::string() : IntToStr(cbSituacaoEspecial->ItemIndex());
}

void TFrameSPEDPISCofins0000::SalvarOpcoes() {
    TIniFile ini(ArquivoIniUsuario());
    ini.WriteInteger(secaoEFD, "IncidenciaTributaria", ParaByte(cbIncidencia->ItemIndex()));
    ini.WriteInteger(secaoEFD, "MetodoApropriacao", ParaByte(cbMetodoApropriacao->ItemIndex()));
    ini.WriteInteger(secaoEFD, "TipoContribuicao", ParaByte(cbTipoContribuicao->ItemIndex()));
    ini.WriteBool(secaoEFD, "GerarDoctoSRecOuCred", chkGerarDoctoSRecOuCred->Checked());
    // LerOpcoes reads through a TIniFile of its own, so the four keys have to be in the file by
    // then.
    ini.UpdateFile();
}

void TFrameSPEDPISCofins0000::GravarConfiguracao() {
    SalvarOpcoes();
    // The braces fill TUltimaTela by position: kind, receipt, situation. All three are strings, so
    // reordering the fields of the struct would swap the values without a compile error.
    UltimaTela() = {TipoEscrituracao(), NumReciboAnterior(), SituacaoEspecial()};
}

void TFrameSPEDPISCofins0000::LerOpcoes(TDMSPEDPISCofins& Gerador) {
    TIniFile ini(ArquivoIniUsuario());
    Gerador.IncidenciaTributaria = IndiceTexto(ini.ReadInteger(secaoEFD, "IncidenciaTributaria", 0));
    Gerador.MetodoApropriacao = IndiceTexto(ini.ReadInteger(secaoEFD, "MetodoApropriacao", 0));
    Gerador.TipoContribuicao = IndiceTexto(ini.ReadInteger(secaoEFD, "TipoContribuicao", 0));
    Gerador.GerarDoctoSRecOuCred = ini.ReadBool(secaoEFD, "GerarDoctoSRecOuCred", true);
    const TUltimaTela& t = UltimaTela();
    Gerador.TipoEscrituracao = t.TipoEscrituracao;
    Gerador.NumeroRecibo = t.NumeroRecibo;
    Gerador.SituacaoEspecial = t.SituacaoEspecial;
}

namespace {

// The run's progress in the progress window, with its stop button.
class TProgressoJanela : public IProgressoGeracao {
public:
    TProgressoJanela() : FJanela(new TFProgresso(nullptr, "Iniciando geração")) {
        FJanela->SetHabilitarParar(true);
        FJanela->Show();
        FJanela->SetProgresso(0);
    }
    // An exception out of the generation unwinds through here too, so the window does not stay on
    // the screen after a failed run.
    ~TProgressoJanela() override { Encerrar(); }
    void Status(const std::string& Texto, int Maximo) override {
        if (!FJanela) return;
        FJanela->SetStatus(Texto);
        FJanela->SetMaxValue(Maximo);
        FJanela->SetProgresso(0);
    }
    // Every step lets the window answer, so a stop is seen inside a block
    // too; a block that did not count its rows widens the bar as it goes.
    void Avancar() override {
        if (!FJanela) return;
        const int posicao = FJanela->Progresso() + 1;
        // With a maximum of 10, position 11 sets it to 22 and position 23 to 46. Doubling keeps
        // the bar from standing full at each further step.
        if (posicao > FJanela->MaxValue()) FJanela->SetMaxValue(posicao * 2);
        FJanela->SetProgresso(posicao);
    }
    void Atender() override {
        if (!FJanela) return;
        ui::Application().ProcessMessages();
        FJanela->SetProgresso(FJanela->Progresso());
    }
    // Resetting an empty pointer does nothing, so the generator may close the window early and the
    // destructor still call this.
    void Encerrar() override { FJanela.reset(); }

private:
    std::unique_ptr<TFProgresso> FJanela;
};

}  // namespace

// Page and generator are registered separately under the same number, 2, which is what ties them
// together on the dialog; change both or neither.
void RegistrarEFDContribuicoes() {
    // The PIS/COFINS assessment adds up the same branch databases.
    RegistrarDialogoFiliaisApuracao([] {
        TdlgListaDBFiliais d(nullptr);
        d.ShowModal();
    });
    RegistrarCredenciaisFiliais([](std::string& Usuario, std::string& Senha) {
        Usuario = TFormCaminhoBD::GetUsername();
        Senha = TFormCaminhoBD::GetPassword();
    });
    RegistrarPaginaArquivoFiscal(2, [](ui::TPanel* Pagina, ui::TComponent* Dono) -> std::function<void()> {
        // Placed at its own size under the name its constructor gives it (ColocarFrame would rename it).
        auto* frame = new TFrameSPEDPISCofins0000(Dono);
        frame->SetParent(Pagina);
        frame->SetBounds(4, 2, frame->Width(), frame->Height());
        // The callback keeps a bare pointer to the frame, so it may only run while Dono, which
        // owns the frame, is alive.
        return [frame] { frame->GravarConfiguracao(); };
    });
    RegistrarGeradorArquivoFiscal(2, [](TDateTime DataInicial, TDateTime DataFinal, const std::string& NomeArquivo) {
        // The branch check comes before the options are read and the progress window opens, so a
        // refusal returns false with nothing generated. A branch without a connected database is
        // passed over without a question.
        TDMSPEDPISCofins dm(nullptr, false, std::string());
        // The file declares the branches' databases too: their notes the
        // authority has not settled are named as the main one's were.
        for (int i = 0; i < dm.QuantidadeFiliais(); ++i)
            if (db::TIBDatabase* b = dm.Estabelecimento(i).Banco(); b && b->Connected())
                if (!ContinuarComNotasPendentes(DataInicial, DataFinal, b,
                                                " na filial " + std::to_string(dm.Estabelecimento(i).NumeroFilial())))
                    return false;
        TFrameSPEDPISCofins0000::LerOpcoes(dm);
        dm.DataInicial = DataInicial;
        dm.DataFinal = DataFinal;
        dm.NomeArquivo = NomeArquivo;
        TProgressoJanela progresso;
        return dm.Gerar(&progresso);
    });
}

}  // namespace quarv

/*
 * Prints the papers of one sale from a window where the user ticks them and puts them in order.
 * MostrarImpressaoRapida turns each caption into a document through CriarDocumentoVenda, hands it
 * to the window and shows it modally. The window keeps documents and captions in two lists joined
 * only by index, so whatever moves an entry in one must move it in the other. Printing walks the
 * documents from top to bottom, and each decides by its own tick whether it prints. The creator of
 * the boleto document has to be registered before the window is opened.
 */
#include "business/sales/UnitImprimeComp.h"

#include <algorithm>

#include "business/finance/ImpressaoDuplicata.h"
#include "business/finance/ImpressaoPromissoria.h"
#include "business/finance/ImpressaoRecibo.h"
#include "business/sales/ComprovantePedido.h"
#include "business/sales/ReceituarioAgronomicoDados.h"
#include "common/Funcoes.h"
#include "common/IniComum.h"
#include "common/Parametro.h"
#include "framework/CadastrosBasicos.h"
#include "fiscal/nfse/printouts/ImpressaoDANFSEDados.h"
#include "fiscal/printouts/ImpressaoDANFEDados.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/CheckLst.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

// ---------------------------------------------------------------- the sale's kinds

void TComprovante::Imprimir(int Numero, bool Visualizar) {
    // The base runs for unticked kinds as well; the tick is looked at only after it. The other
    // kinds here follow the same order.
    TDocumento::Imprimir(Numero, Visualizar);
    if (!FImprimir) return;
    const int formulario = rtl::TIniFile(ArquivoIniUsuario()).ReadInteger("Comprovante", "Formulario", 0);
    std::string vias;
    LerConfiguracao("comprovante.vias", "1", false, vias, nullptr);
    int copias = 1;
    // A setting that is blank or not a number gives one copy, whatever the failed conversion left
    // in the variable. " 2 " is trimmed and gives two.
    if (!rtl::TryStrToInt(rtl::Trim(vias), copias)) copias = 1;
    ImprimirPedido(Numero, formulario, Visualizar, copias);
}

void TReceituarioAgronomico::Imprimir(int Numero, bool Visualizar) {
    TDocumento::Imprimir(Numero, Visualizar);
    if (FImprimir) ImprimirReceituarios(Numero, Visualizar);
}

void TDemonstrativoColeta::Imprimir(int Numero, bool Visualizar) {
    TDocumento::Imprimir(Numero, Visualizar);
    if (FImprimir) DemonstrativoColeta(Numero, Visualizar);
}

// Collects the notes of the sale first and prints them afterwards, so the query is finished before
// any printout starts its own work. A sale can have several notes; they come out in the order of
// their ids.
void TNotaFiscal::Imprimir(int Numero, bool Visualizar) {
    TDocumento::Imprimir(Numero, Visualizar);
    if (!FImprimir) return;
    std::vector<std::pair<int, std::string>> notas;
    ConsultarLinhas(
        "select VN.ID_NOTAFISCAL, N.MODELO, N.SERIE, N.NUMERO from VENDAS_NOTASFISCAIS VN\n"
        "join NOTASFISCAIS N on N.ID_NOTAFISCAL = VN.ID_NOTAFISCAL\n"
        "where VN.NUMERO = :NUMERO and N.SITUACAO = :SITUACAO_NORMAL order by VN.ID_NOTAFISCAL",
        [&](db::TIBSQL& q) {
            q.ParamByName("NUMERO")->SetAsInteger(Numero);
            // Notes in any situation other than 0 are left out.
            q.ParamByName("SITUACAO_NORMAL")->SetAsInteger(0);
        },
        [&](db::TIBSQL& q) { notas.emplace_back(q.Fields(0)->AsInteger(), rtl::Trim(q.Fields(1)->AsString())); });
    for (const auto& [id, modelo] : notas) {
        // Models 55 (NF-e) and 65 (NFC-e) share the DANFE printout, and "3E" goes to the service
        // note's DANFSE. The model was trimmed when read, so padding from the column cannot spoil
        // these comparisons.
        if (modelo == "55" || modelo == "65") {
            if (Visualizar) ImpressaoDANFE().Visualizar(id);
            else ImpressaoDANFE().Imprimir(id, false);
        } else if (modelo == "3E") {
            ImpressaoDANFSE().Imprimir(id, Visualizar);
        }
    }
}

namespace {
// Being a static inside a function, the creator is built on first use. A registration made during
// the start-up of another unit therefore finds it ready.
std::function<std::unique_ptr<TDocumento>()>& criarBoleto() {
    static std::function<std::unique_ptr<TDocumento>()> criar;
    return criar;
}
}  // namespace

// One creator is held at a time; registering again replaces the earlier one.
void RegistrarDocumentoBoleto(std::function<std::unique_ptr<TDocumento>()> Criar) { criarBoleto() = std::move(Criar); }

// The caption is the key and must match to the letter, accents included. An unknown caption gives
// nullptr, which AdicionarDocumento passes over. TipoRecibo matters for the receipt only.
std::unique_ptr<TDocumento> CriarDocumentoVenda(const std::string& Legenda, int TipoRecibo) {
    // The kinds whose printouts this version has; the others are listed
    // and say so when ticked.
    static const std::pair<const char*, const char*> kinds[] = {
        {"Imprimir boleto(s)", "TBoleto"},
    };
    std::unique_ptr<TDocumento> d;
    if (Legenda == "Imprimir comprovante") d = std::make_unique<TComprovante>();
    else if (Legenda == "Imprimir demonstrativo para coleta") d = std::make_unique<TDemonstrativoColeta>();
    else if (Legenda == "Imprimir boleto(s)" && criarBoleto()) d = criarBoleto()();
    else if (Legenda == "Imprimir nota(s) fiscal(is)") d = std::make_unique<TNotaFiscal>();
    else if (Legenda == "Imprimir duplicata(s)") d = std::make_unique<TDuplicata>();
    else if (Legenda == "Imprimir contrato") d = std::make_unique<TContrato>();
    else if (Legenda == "Imprimir receituário(s)") d = std::make_unique<TReceituarioAgronomico>();
    else if (Legenda == "Imprimir carnê") d = std::make_unique<TCarne>();
    else if (Legenda == "Imprimir nota(s) promissória(s)") d = std::make_unique<TNotaPromissoria>();
    else if (Legenda == "Imprimir recibo") {
        // 0 gives the receipt of a cash sale and 1 that of a down payment; any other value gives
        // TReciboNulo, so the caption still has a document.
        if (TipoRecibo == 0) d = std::make_unique<TReciboVendaAVista>();
        else if (TipoRecibo == 1) d = std::make_unique<TReciboEntrada>();
        else d = std::make_unique<TReciboNulo>();
    } else {
        // Reached by an unknown caption, or by the boleto while no creator is registered. The
        // boleto then gets a TDocumentoIndisponivel, and an unknown caption leaves d empty.
        for (const auto& [legenda, classe] : kinds)
            if (Legenda == legenda) d = std::make_unique<TDocumentoIndisponivel>(classe);
        if (!d) return nullptr;
    }
    // Runs for every kind, before the window asks the document for its tick and place.
    d->Carregar();
    return d;
}

// ---------------------------------------------------------------- the window

namespace {
// The index in this list is what the INI stores as ModeloImp, so reordering the names would change
// the meaning of stored choices. The range check in the constructor uses the same count of four.
constexpr const char* ModelosImpressora[] = {"Epson", "HP", "Gráfico", "Rima / Emilia"};
}

TFormImpressaoRapida::TFormImpressaoRapida(ui::TComponent* AOwner) : ui::TForm(AOwner) {
    SetName("FormImpressaoRapida");
    SetCaption("Imprimir");
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poScreenCenter);
    SetClientWidth(360);
    SetClientHeight(372);
    KeyPreview = true;
    EnterAsTab = true;
    pnTitulo = ui::Place<ui::TPanel>(this, this, "pnTitulo", 0, 0, 360, 33, "IMPRESSÃO RÁPIDA");
    pnTitulo->SetAlign(ui::alTop);
    ui::Place<ui::TLabel>(this, this, "lblNumero", 8, 46, 70, 13, "Nº Pedido:");
    edNumero = ui::Place<ui::TEdit>(this, this, "edNumero", 84, 42, 90, 21);
    edNumero->SetReadOnly(true);
    clbImprimir = ui::Place<ui::TCheckListBox>(this, this, "clbImprimir", 8, 72, 314, 202);
    clbImprimir->ArrastarComCtrl = true;
    // The tick goes to the document at once, since printing asks the document and not the list
    // box. With no row selected the index is -1 and nothing is done.
    clbImprimir->OnClickCheck = [this](ui::TObject*) {
        const int i = clbImprimir->ItemIndex();
        if (i >= 0 && i < Quantidade()) Documento(i).SetImprimir(clbImprimir->Checked(i));
    };
    // Only the document is moved here, to follow the row dragged in the list. The target is the
    // final index: taking 0 to 2 in A B C leaves B C after the erase, and inserting at 2 gives B C
    // A.
    clbImprimir->OnMoverItem = [this](ui::TObject*, int de, int para) {
        auto d = std::move(FDocumentos[static_cast<size_t>(de)]);
        FDocumentos.erase(FDocumentos.begin() + de);
        FDocumentos.insert(FDocumentos.begin() + para, std::move(d));
        gravarPosicoes();
    };
    SpinButton1 = ui::Place<ui::TSpinButton>(this, this, "SpinButton1", 328, 150, 24, 40);
    SpinButton1->SetHint("Alterar ordem de impressão");
    SpinButton1->ShowHint = true;
    SpinButton1->OnUpClick = [this](ui::TObject*) { Mover(-1); };
    SpinButton1->OnDownClick = [this](ui::TObject*) { Mover(1); };
    ui::Place<ui::TLabel>(this, this, "lblModelo", 8, 286, 150, 13, "Modelo da impressora:");
    cbModeloImpressora = ui::Place<ui::TComboBox>(this, this, "cbModeloImpressora", 8, 302, 200, 21);
    cbModeloImpressora->SetStyle(ui::csDropDownList);
    for (const char* m : ModelosImpressora) cbModeloImpressora->Items().Add(m);
    const int padrao = TIniComum().ReadInteger("Padrao", "ModeloImp", 0);
    // The user's own choice wins; the common INI only supplies the default when the user has none.
    const int modelo = rtl::TIniFile(ArquivoIniUsuario()).ReadInteger("Padrao", "ModeloImp", padrao);
    // A stored index outside 0 to 3 falls back to the first model.
    cbModeloImpressora->SetItemIndex(modelo >= 0 && modelo < 4 ? modelo : 0);
    btnVisualizar = ui::Place<ui::TButton>(this, this, "btnVisualizar", 112, 338, 78, 25, "&Visualizar");
    btnVisualizar->OnClick = [this](ui::TObject*) { VisualizaImprime(true); };
    btnImprimir = ui::Place<ui::TButton>(this, this, "btnImprimir", 194, 338, 78, 25, "&Imprimir");
    btnImprimir->OnClick = [this](ui::TObject*) { VisualizaImprime(false); };
    btnCancelar = ui::Place<ui::TButton>(this, this, "btnCancelar", 276, 338, 78, 25, "Cancelar");
    btnCancelar->ModalResult = ui::mrCancel;
    btnCancelar->Cancel = true;
    // The sorting waits for the show, because the documents are added after the constructor has
    // run.
    OnShow = [this](ui::TObject*) { FormShow(); };
}

TFormImpressaoRapida::~TFormImpressaoRapida() = default;

void TFormImpressaoRapida::SetNumero(int Numero) {
    FNumero = Numero;
    edNumero->SetText(rtl::Format("%7.7d", {Numero}));
}

// A missing document adds nothing to either list, which keeps their indexes equal. The tick is
// read before the document is moved away, as the pointer is empty afterwards.
void TFormImpressaoRapida::AdicionarDocumento(const std::string& Legenda, std::unique_ptr<TDocumento> Documento) {
    if (!Documento) return;
    clbImprimir->AdicionarItem(Legenda, Documento->GetImprimir());
    FDocumentos.push_back(std::move(Documento));
}

void TFormImpressaoRapida::FormShow() {
    // Each kind's stored place; a stable sort settles the places that
    // collide or pass the end, so every entry shows once.
    const int n = Quantidade();
    std::vector<std::pair<int, int>> ordem;   // place, index
    for (int i = 0; i < n; ++i) ordem.emplace_back(Documento(i).GetPosicao(), i);
    // With stored places 2, 0 and 2 for A, B and C the order becomes B, A, C: equal places keep
    // the order in which they were added.
    std::stable_sort(ordem.begin(), ordem.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::unique_ptr<TDocumento>> docs;
    std::vector<std::string> legendas;
    for (const auto& [posicao, i] : ordem) {
        (void)posicao;
        docs.push_back(std::move(FDocumentos[static_cast<size_t>(i)]));
        legendas.push_back(clbImprimir->Items()[i]);
    }
    // The sorted documents must be in place before the list is refilled, since the refill takes
    // each tick from them by the new index. The captions were copied above because Clear removes
    // them.
    FDocumentos = std::move(docs);
    clbImprimir->Clear();
    for (int i = 0; i < n; ++i) clbImprimir->AdicionarItem(legendas[static_cast<size_t>(i)], Documento(i).GetImprimir());
}

// Moves the entry in both lists and sets the tick of the moved row again from its document.
// Indexes out of range or equal are ignored. Places are not stored here; Mover does that
// afterwards.
void TFormImpressaoRapida::MoverItem(int De, int Para) {
    if (De < 0 || De >= Quantidade() || Para < 0 || Para >= Quantidade() || De == Para) return;
    auto d = std::move(FDocumentos[static_cast<size_t>(De)]);
    FDocumentos.erase(FDocumentos.begin() + De);
    FDocumentos.insert(FDocumentos.begin() + Para, std::move(d));
    clbImprimir->MoverItem(De, Para);
    clbImprimir->SetChecked(Para, Documento(Para).GetImprimir());
}

void TFormImpressaoRapida::Mover(int Passo) {
    const int i = clbImprimir->ItemIndex();
    const int j = i + Passo;
    // The test on i is needed besides those on j: with nothing selected i is -1, and a step down
    // would give the valid index 0.
    if (i < 0 || j < 0 || j >= Quantidade()) return;
    MoverItem(i, j);
    gravarPosicoes();
}

// Every document gets its place again, because one move also shifts the entries it passes. The
// places then run from 0 without gaps.
void TFormImpressaoRapida::gravarPosicoes() {
    for (int i = 0; i < Quantidade(); ++i) Documento(i).SetPosicao(i);
}

// Previewing and printing share this path, and both store the printer model first.
void TFormImpressaoRapida::VisualizaImprime(bool Visualizar) {
    {
        // The block closes the INI before any document prints, and UpdateFile writes it out,
        // because documents such as TComprovante open the same file for themselves.
        rtl::TIniFile ini(ArquivoIniUsuario());
        ini.WriteInteger("Padrao", "ModeloImp", cbModeloImpressora->ItemIndex());
        ini.UpdateFile();
    }
    try {
        // Called for unticked documents too, which return without printing. An exception ends the
        // loop, but what was printed before it stays printed.
        for (int i = 0; i < Quantidade(); ++i) Documento(i).Imprimir(FNumero, Visualizar);
    } catch (const std::exception& e) {
        // The kinds after the failing one are not printed; the window stays.
        ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
        return;
    }
    SetModalResult(ui::mrOk);
}

// The window owns the documents handed to it, so freeing it frees them. It is freed on both ways
// out, and an exception goes on to the caller.
void MostrarImpressaoRapida(int Numero, const std::vector<std::string>& Entradas, int TipoRecibo) {
    auto* f = ui::New<TFormImpressaoRapida>(nullptr);
    try {
        f->SetNumero(Numero);
        for (const std::string& e : Entradas) f->AdicionarDocumento(e, CriarDocumentoVenda(e, TipoRecibo));
        f->ShowModal();
    } catch (...) {
        ui::Free(f);
        throw;
    }
    ui::Free(f);
}

}  // namespace quarv

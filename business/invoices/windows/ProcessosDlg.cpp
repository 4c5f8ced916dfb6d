/*
 * Builds three modal dialogs over one pattern: the constructor lays out the controls, loads them
 * from an entry held by reference, and hands a gravar call to aoConfirmar. Nothing reaches the
 * entry while the user types; gravar runs on the OK click and writes every field in one go. The
 * caller's entry must therefore outlive the dialog. List boxes for origin, operation, emission and
 * tax document model store their position as the value, while the fiscal document model is stored
 * as the two-character code cut from the list text.
 */
#include "business/invoices/windows/ProcessosDlg.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "business/invoices/windows/ControlesNotas.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "framework/EdicaoData.h"
#include "framework/EdicaoNumero.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TypedNumber.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/NumeroInteiro.h"
#include "platform/ui/StdCtrls.h"
#include "registers/DadosClientes.h"

namespace quarv {

namespace {

// "&Ok" copies the controls into the entry before the dialog closes.
void aoConfirmar(TdlgModelo& d, std::function<void()> gravar) {
    // Order matters: gravar runs before the modal result is set, so an exception thrown by a
    // refused field skips SetModalResult and the dialog stays open for the user to correct it.
    d.btnOk->OnClick = [&d, gravar = std::move(gravar)](ui::TObject*) {
        gravar();
        d.SetModalResult(ui::mrOk);
    };
    // With mrNone the button does not end the dialog by itself; only the handler above does, once
    // gravar has returned.
    d.btnOk->ModalResult = ui::mrNone;
}

}  // namespace

// ---- Processo -------------------------------------------------------------

TdlgProcesso::TdlgProcesso(ui::TComponent* AOwner, TProcesso& Processo) : TdlgModelo(AOwner), FProcesso(Processo) {
    SetName("dlgProcesso");
    SetCaption("Processo");
    SetClientWidth(330);
    SetClientHeight(150);
    // The base dialog's panel and buttons, placed for this dialog's size: the buttons sit apart from the panel.
    pnlDialog->SetBounds(8, 8, 314, 100);
    btnOk->SetBounds(166, 116, 75, 25);
    btnCancelar->SetBounds(247, 116, 75, 25);
    edNumero = TextoNota(*this, pnlDialog, "edNumero", "Número:", 8, 8, 150);
    cbOrigem = ListaNota(*this, pnlDialog, "cbOrigem", "Origem:", {}, 166, 8, 140);
    // The names go in with their array order kept, because the position in the list is the value
    // loaded from and saved to Origem.
    for (const char* o : NomesOrigemProcesso) cbOrigem->Items().Add(o);
    chkFixar = MarcaNota(*this, pnlDialog, "chkFixar", "&Fixar", 8, 60);
    edNumero->SetText(Processo.Numero);
    cbOrigem->SetItemIndex(Processo.Origem);
    chkFixar->SetChecked(Processo.Fixa);
    aoConfirmar(*this, [this] { gravar(); });
}

void TdlgProcesso::gravar() {
    FProcesso.Numero = edNumero->Text();
    // ItemIndex is -1 when nothing is selected; max turns that into 0, the first origin, so a
    // negative code is never stored.
    FProcesso.Origem = std::max(0, cbOrigem->ItemIndex());
    FProcesso.Fixa = chkFixar->Checked();
}

// ---- Doc. de Arrecadação ---------------------------------------------------

TdlgDA::TdlgDA(ui::TComponent* AOwner, TDocArrecadacao& Documento) : TdlgModelo(AOwner), FDocumento(Documento) {
    SetName("dlgDA");
    SetCaption("Doc. de Arrecadação");
    SetClientWidth(420);
    SetClientHeight(220);
    // The base dialog's panel and buttons, placed for this dialog's size: the buttons sit apart from the panel.
    pnlDialog->SetBounds(8, 8, 404, 170);
    btnOk->SetBounds(256, 186, 75, 25);
    btnCancelar->SetBounds(337, 186, 75, 25);
    cbModelo = ListaNota(*this, pnlDialog, "cbModelo", "Modelo:", {}, 8, 8, 220);
    // As with the origin of a process, the position in NomesModeloDA is the stored Modelo, so
    // reordering that array would change the meaning of saved entries.
    for (const char* m : NomesModeloDA) cbModelo->Items().Add(m);
    edUF = TextoNota(*this, pnlDialog, "edUF", "UF:", 236, 8, 40);
    edUF->SetMaxLength(2);
    edNumero = TextoNota(*this, pnlDialog, "edNumero", "Número", 8, 52, 180);
    edAutenticacao = TextoNota(*this, pnlDialog, "edAutenticacao", "Autenticação:", 196, 52, 200);
    edValor = MoedaNota(*this, pnlDialog, "edValor", "Valor R$:", 8, 96, 110);
    edValor->Formato = "0.00";
    edVencimento = DataNota(*this, pnlDialog, "edVencimento", "Vencimento:", 126, 96);
    edPagamento = DataNota(*this, pnlDialog, "edPagamento", "Pagamento:", 226, 96);
    edVencimento->DataDeDinheiro = edPagamento->DataDeDinheiro = true;
    chkFixar = MarcaNota(*this, pnlDialog, "chkFixar", "&Fixar", 8, 144);
    cbModelo->SetItemIndex(Documento.Modelo);
    edUF->SetText(Documento.UF);
    edNumero->SetText(Documento.Numero);
    edAutenticacao->SetText(Documento.Autenticacao);
    edValor->SetValor(Documento.Valor);
    edVencimento->SetData(Documento.DataVencimento);
    edPagamento->SetData(Documento.DataPagamento);
    chkFixar->SetChecked(Documento.Fixa);
    SetActiveControl(cbModelo);
    aoConfirmar(*this, [this] { gravar(); });
}

void TdlgDA::gravar() {
    // A date typed that is none is refused before the entry changes.
    const rtl::TDateTime vencimento = edVencimento->DataOuVazia("Vencimento");
    // Both dates are read into locals ahead of the first assignment, so a good due date followed
    // by a bad payment date still changes nothing.
    const rtl::TDateTime pagamento = edPagamento->DataOuVazia("Pagamento");
    FDocumento.Modelo = std::max(0, cbModelo->ItemIndex());
    FDocumento.UF = edUF->Text();
    FDocumento.Numero = edNumero->Text();
    FDocumento.Autenticacao = edAutenticacao->Text();
    // Money keeps four decimals.
    FDocumento.Valor = edValor->Valor();
    FDocumento.DataVencimento = vencimento;
    FDocumento.DataPagamento = pagamento;
    FDocumento.Fixa = chkFixar->Checked();
}

// ---- Documento fiscal -----------------------------------------------------------

std::vector<std::string> ModelosDocumentoFiscal() {
    // The blank entry holds position 0, which TdlgDF reads as "no model"; real models start at 1.
    std::vector<std::string> modelos = {""};
    db::TIBDatabase* bd = GetBancoDados();
    // Without an open connection the list is just the blank entry, and the dialog can still be
    // shown.
    if (!bd || !bd->Connected()) return modelos;
    ConsultarLinhas(
        "select CODIGO, DESCRICAO from TIPO_DF order by CODIGO", [](db::TIBSQL&) {},
        [&](db::TIBSQL& q) {
            // The code must stay in front: TdlgDF recovers it from the first two characters, so a
            // row with code 55 becomes "55 - " plus its description and is cut back to "55".
            modelos.push_back(rtl::Trim(q.Fields(0)->AsString()) + " - " + rtl::Trim(q.Fields(1)->AsString()));
        },
        bd);
    return modelos;
}

TdlgDF::TdlgDF(ui::TComponent* AOwner, TDocFiscal& Documento) : TdlgModelo(AOwner), FDocumento(Documento) {
    SetName("dlgDF");
    SetCaption("Documento fiscal");
    SetClientWidth(480);
    SetClientHeight(250);
    // The base dialog's panel and buttons, placed for this dialog's size: the buttons sit apart from the panel.
    pnlDialog->SetBounds(8, 8, 464, 200);
    btnOk->SetBounds(316, 216, 75, 25);
    btnCancelar->SetBounds(397, 216, 75, 25);
    // Position is the stored value here too: 0 is "Entrada / Aquisição", 1 is "Saída / Prestação".
    // The same holds for the emission list below.
    cbOperacao = ListaNota(*this, pnlDialog, "cbOperacao", "Operação:", {"Entrada / Aquisição", "Saída / Prestação"},
                           8, 8, 150);
    cbEmissao = ListaNota(*this, pnlDialog, "cbEmissao", "Emissão:", {"Emissão própria", "Terceiros"}, 166, 8, 130);
    // Created without an owner, so the destructor has to free it. It must exist before the issuer
    // frame is initialized with it.
    FDMPessoas = ui::New<TDMClientes>(nullptr, nullptr, true);
    frameEmitente = ui::Place<TFrameFiltroCampoEstrangeiro>(pnlDialog, this, "frameEmitente", 8, 52, 448, 40);
    frameEmitente->Inicializar("Emitente", FDMPessoas, "CODIGO", "NOME_RAZAOSOCIAL", "00000");
    cbModelo = ListaNota(*this, pnlDialog, "cbModelo", "Modelo:", {}, 8, 96, 300);
    for (const std::string& m : ModelosDocumentoFiscal()) cbModelo->Items().Add(m);
    edSerie = TextoNota(*this, pnlDialog, "edSerie", "Série:", 316, 96, 60);
    edSubserie = InteiroNota(*this, pnlDialog, "edSubserie", "Subsérie:", 384, 96, 60);
    edSubserie->SetMaxLength(1);
    edNumero = NumeroNota(*this, pnlDialog, "edNumero", "Número:", 8, 140, 100);
    edNumero->SetDisplayFormat("0");
    edDataEmissao = DataNota(*this, pnlDialog, "edDataEmissao", "Emissão:", 116, 140);
    chkFixar = MarcaNota(*this, pnlDialog, "chkFixar", "&Fixar", 220, 160);

    cbOperacao->SetItemIndex(Documento.TipoOperacao);
    cbEmissao->SetItemIndex(Documento.Emissao);
    // A code of zero or less means no issuer is set, and the frame is left as initialized.
    if (Documento.Codigo > 0) frameEmitente->SetCodigo(Documento.Codigo);
    cbModelo->SetItemIndex(0);
    // Starts at 1 to skip the blank entry. Without a match the index stays 0, which the next check
    // uses to tell that the stored model is not listed.
    for (int i = 1; i < cbModelo->Items().Count(); ++i)
        if (!Documento.Modelo.empty() && rtl::Copy(cbModelo->Items()[i], 1, 2) == Documento.Modelo)
            cbModelo->SetItemIndex(i);
    // A model stored that the table no longer lists is kept as it is.
    if (!Documento.Modelo.empty() && cbModelo->ItemIndex() == 0) {
        // The bare code is added without a description; since gravar cuts the first two
        // characters, a stored "55" comes back as "55".
        cbModelo->Items().Add(Documento.Modelo);
        cbModelo->SetItemIndex(cbModelo->Items().Count() - 1);
    }
    edSerie->SetText(Documento.Serie);
    edSubserie->SetText(Documento.Subserie > 0 ? std::to_string(Documento.Subserie) : std::string());
    // The entry keeps the number as text but the control holds an integer: "000123" is loaded as
    // 123, and empty or non-numeric text as 0.
    edNumero->SetValor(rtl::StrToIntDef(Documento.Numero, 0), false);
    edDataEmissao->SetData(Documento.DataEmissao);
    chkFixar->SetChecked(Documento.Fixa);
    aoConfirmar(*this, [this] { gravar(); });
}

TdlgDF::~TdlgDF() { ui::Free(FDMPessoas); }

void TdlgDF::gravar() {
    // Read first: a sub-series that is no number is refused with the
    // entry left as it was.
    const int subserie = ui::ValorInteiro(*edSubserie);
    FDocumento.TipoOperacao = std::max(0, cbOperacao->ItemIndex());
    FDocumento.Emissao = std::max(0, cbEmissao->ItemIndex());
    FDocumento.Codigo = frameEmitente->GetCodigo();
    // Position 0 (blank) and -1 (no selection) both store an empty model.
    FDocumento.Modelo = cbModelo->ItemIndex() > 0 ? rtl::Copy(cbModelo->Items()[cbModelo->ItemIndex()], 1, 2) : "";
    FDocumento.Serie = edSerie->Text();
    FDocumento.Subserie = subserie;
    FDocumento.Numero = std::to_string(edNumero->Valor());
    FDocumento.DataEmissao = edDataEmissao->Data();
    FDocumento.Fixa = chkFixar->Checked();
}

}  // namespace quarv

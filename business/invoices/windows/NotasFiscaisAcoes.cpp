// The buttons of the fiscal-note register: each control's call into the
// issuing module, by the note's model and state.
#include <memory>
#include <string>
#include <vector>

#include "common/MenuPrincipal.h"
#include "common/Parametro.h"
#include "business/invoices/issuing/NotasFiscaisDados.h"
#include "business/invoices/windows/InutilizarNfeDialog.h"
#include "business/invoices/windows/GerarNotaFiscalDialog.h"
#include "business/invoices/windows/NotaFiscalPapel.h"
#include "business/invoices/windows/NotasFiscais.h"
#include "common/Funcoes.h"
#include "common/ImportacaoArquivos.h"
#include "common/Progresso.h"
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConversao.h"
#include "framework/DialogosEdicao.h"
#include "framework/EdicaoCampoEstrangeiro.h"
#include "framework/Interfaces.h"
#include "platform/ui/Menus.h"
#include "platform/rtl/IniFile.h"
#include "business/invoices/windows/UnidadeTributavelNotaFiscalDialogo.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "registers/Cidades.h"
#include "registers/PequenosCadastrosDados.h"
#include "registers/TextosForm.h"

namespace quarv {

namespace {

// Gives the trimmed model code that the buttons branch on. A closed table yields an empty string,
// which matches none of the electronic models "55", "65", "3E" and "3R".
std::string modeloNota(TDMNotasFiscais& d) {
    return d.TabelaPrincipal.Active() ? rtl::Trim(d.TabelaPrincipal.FieldByName("MODELO")->AsString()) : "";
}

// The current note on its pre-printed form: the form model and the layout
// file of "Padrao" (machine-wide, then the user's). A model above 3 prints
// through the layout file; 0 to 3 are the built-in forms.
void imprimirPreImpresso(TDMNotasFiscais& d, bool visualizar) {
    // Each setting is read twice, the first value serving as the default of the second read, so
    // the second file wins. With 2 in the first file and 5 in the second the index is 5; with the
    // key missing from the second it stays 2.
    int indice = GetIniFile2().ReadInteger("Padrao", "ModeloFormNF", 0);
    indice = GetIniFile().ReadInteger("Padrao", "ModeloFormNF", indice);
    std::string layout = ArquivoLayoutNF("Modelo001.lnf");
    layout = GetIniFile2().ReadString("Padrao", "LayoutNF", layout);
    layout = GetIniFile().ReadString("Padrao", "LayoutNF", layout);
    // A negative index is refused here, before the note is read or a form chosen.
    if (indice < 0) throw rtl::Exception(rtl::Format("Modelo de formulário de nota fiscal inválido: %d", {indice}));
    const int id = d.TabelaPrincipal.FieldByName("ID_NOTAFISCAL")->AsInteger();
    // The two calls differ in what they take: index 4 prints through the layout path and drops the
    // index, while index 3 passes the index itself and the path goes unused.
    if (indice > 3) ImprimirNotaFiscalModelo(id, "", "", 0, 0, layout, visualizar);
    else ImprimirNotaFiscalLayout(id, "", "", 0, 0, indice, visualizar);
}

// The memo editor of an item's additional information, the text typed kept
// in the row however the editor closes.
void editarInformacoes(ui::TComponent* dono, db::TDataSource& fonte) {
    auto* d = ui::New<TFormEditarMemo>(dono);
    d->Editar(&fonte, "INFORMACOES_ADICIONAIS");
    ui::Free(d);
}

}  // namespace

void TFormNotasFiscais::NovoClick() {
    auto* d = ui::New<TdlgGerarNotaFiscal>(nullptr, 0, 0, DMNotas().FBancoDados);
    const bool ok = d->ShowModal() == ui::mrOk;
    // The id has to be read before the dialog is released, since it lives in the dialog.
    const int id = d->IdNotaFiscal();
    ui::Free(d);
    // A cancelled dialog, or one that ends without a positive id, leaves the register on its
    // current note; the buttons are refreshed either way.
    if (ok && id > 0) DMNotas().Localizar("ID_NOTAFISCAL", std::to_string(id));
    AtualizaBotoes();
}

void TFormNotasFiscais::BtAlterarClick(ui::TObject* Sender) {
    TDMNotasFiscais& d = DMNotas();
    // The test is made once, before the edit starts, and kept: the notice at the end then goes
    // with the preparation even if the emission type changes in between. It holds for model 65
    // with emission type 9 only.
    const bool offline = modeloNota(d) == "65" && d.TabelaPrincipal.FieldByName("NFE_TIPO_EMISSAO")->AsInteger() == 9;
    if (offline) d.PrepararEdicaoNFCeOffline();
    // Set for every note, offline or not, and before the inherited method puts the note in edit.
    d.FVerificarNumero = true;
    TFormMCadastro1xN::BtAlterarClick(Sender);
    if (offline) d.AvisarEdicaoNFCeOffline();
}

void TFormNotasFiscais::ImprimirClick() {
    TDMNotasFiscais& d = DMNotas();
    const std::string m = modeloNota(d);
    // The argument is fixed at true for models 55, 3E and 3R; for 65 it is true only while no
    // graphic printer is configured.
    if (m == "55") d.EmitirImprimirNFe(true);
    else if (m == "65") d.EmitirImprimirNFe(Parametros().GetINF_ImpressoraGrafico().empty());
    else if (m == "3E" || m == "3R") d.EmitirImprimirNFSe(true);
    else imprimirPreImpresso(d, false);
    // Issuing can change the note's state, and the correction letter buttons are refreshed
    // separately, so both calls are needed. An exception above skips them.
    AtualizaBotoes();
    AtualizarBotoesCC();
}

// Follows the same choice by model as printing, except that 55 and 65 share one preview here. No
// button refresh follows.
void TFormNotasFiscais::VisualizarClick() {
    const std::string m = modeloNota(DMNotas());
    if (m == "55" || m == "65") DMNotas().VisualizarDANFE();
    else if (m == "3E" || m == "3R") DMNotas().VisualizarDANFSe();
    else imprimirPreImpresso(DMNotas(), true);
}

void TFormNotasFiscais::ConsultarClick() {
    TDMNotasFiscais& d = DMNotas();
    // The method has several exits, so the refresh sits in a destructor: it runs after each return
    // and also when a query throws.
    struct Botoes {
        TFormNotasFiscais* f;
        ~Botoes() { f->AtualizaBotoes(); }
    } botoes{this};
    const std::string m = modeloNota(d);
    if (m == "3E") return d.ConsultarNFSe();
    if (m == "3R") return d.ConsultarRPS();
    // Reached by each model other than 3E and 3R. Only the answers 217 and 124 go on to update the
    // situation; with 100, for instance, the method simply ends.
    const int codigo = d.ConsultarNFe(true, true);
    if (codigo == 217 || codigo == 124) d.AtualizarSituacaoNFCe();
}

void TFormNotasFiscais::CancelarNFeClick() {
    DMNotas().CancelarNotaEletronica();
    AtualizaBotoes();
}

void TFormNotasFiscais::InutilizarClick() {
    // The model is the user's choice: the box opens empty.
    auto* d = ui::New<TdlgInutilizarNfe>(nullptr, "", DMNotas().FBancoDados);
    // Releases the dialog when the method is left, including when the modal run throws.
    struct TLiberar {
        TdlgInutilizarNfe* d;
        ~TLiberar() { ui::Free(d); }
    } liberar{d};
    d->ShowModal();
}

// The pending notes are settled on a module of the button's own, so that the
// register's list stays as it is; an error ends the chain.
void TFormNotasFiscais::AutorizarPendentesClick() {
    // Disabled for the whole chain, so that the button cannot start a second run while this one is
    // working.
    btnAutorizarPendentes->SetEnabled(false);
    TDMNotasFiscais* m = nullptr;
    struct TReativar {
        ui::TButton* b;
        // Held by reference because the module is created after this guard. A copy would keep the
        // null of this moment, and the module would never be released.
        TDMNotasFiscais*& m;
        ~TReativar() {
            ui::Free(m);
            b->SetEnabled(true);
        }
    } reativar{btnAutorizarPendentes, m};
    m = ui::New<TDMNotasFiscais>(nullptr, DMNotas().FBancoDados);
    // The five steps share one module and run strictly in this order. An exception in one skips
    // those after it, but the guard still releases the module and enables the button.
    m->AtualizarNCMsNFeEmEdicao();
    m->GerarNFCesEmEdicao();
    m->TransmitirNFCeOffline();
    m->CancelarNFCesPendentes();
    m->AtualizarSituacaoNFeEmEdicao();
}

void TFormNotasFiscais::EmailClick() {
    TDMNotasFiscais& d = DMNotas();
    std::string enderecos;
    d.GetEmailDestinatario(enderecos);
    // The box opens with the addresses the module supplied and the edited text comes back in the
    // same variable. Cancelling ends the method with nothing sent.
    if (!ui::InputQuery("Enviar NF-e por Email", "Informe os e-mails dos destinatários separados por ;", enderecos))
        return;
    const std::string m = modeloNota(d);
    if (m == "55" || m == "65") d.EnviarEmailNFe(enderecos);
    else if (m == "3E") d.EnviarEmailNFSe(enderecos);
}

void TFormNotasFiscais::SalvarXMLClick() {
    TDMNotasFiscais& d = DMNotas();
    const std::string m = modeloNota(d);
    ui::TSaveDialog dlg;
    dlg.Filter = "NF-e|*-nfe.xml|Arquivo XML|*.xml|Todos os Arquivos|*.*";
    dlg.Title = "Salvar XML da NF-e";
    // Only suggests a name, which the user may change: the access key for 55 and 65, the note's
    // number for 3E. Number 152 gives "152-nfse.xml"; for other models the name is left unset.
    if (m == "55" || m == "65") dlg.FileName = d.TabelaPrincipal.FieldByName("NFE_CHAVE")->AsString() + "-nfe.xml";
    else if (m == "3E") dlg.FileName = d.TabelaPrincipal.FieldByName("NUMERO")->AsString() + "-nfse.xml";
    if (dlg.Execute()) d.ExportarXML(dlg.FileName);
}

void TFormNotasFiscais::ImportarXMLClick() {
    // The current provider's name on its item.
    const std::string provedor = nfse::ProvedorToStr(DMNotas().NFSe().Configuracoes().Geral().Provedor);
    // The item is found by position, so the service note of the current provider must stay second
    // in the menu. The caption is rebuilt at each opening and thus follows a change of provider.
    MenuImportarXML->Items().Items(1)->SetCaption("Nota Fiscal de Serviços Eletrônica (NFS-e) - Padrão atual (" +
                                                  provedor + ")...");
    MenuImportarXML->Popup(btnImportarXML->Left(), btnImportarXML->Top() + btnImportarXML->Height());
}

namespace {

// Lets a unique_ptr own the progress window while releasing it through ui::Free instead of delete.
struct TLiberarProgressoImportacao {
    void operator()(TFProgresso* p) const { ui::Free(p); }
};

// Falls back to the single file name when the dialog's list is empty, so callers always get at
// least one entry.
std::vector<std::string> arquivosEscolhidos(ui::TOpenDialog& dlg) {
    return dlg.Files.empty() ? std::vector<std::string>{dlg.FileName} : dlg.Files;
}

}  // namespace

void TFormNotasFiscais::IncluirAutorizacaoTransportadorClick() {
    TDMNotasFiscais& d = DMNotas();
    // A wrong model and a blank key are refused alike, with the same message, before the module is
    // called.
    if (modeloNota(d) != "55" || rtl::Trim(d.TabelaPrincipal.FieldByName("NFE_CHAVE")->AsString()).empty())
        throw rtl::Exception("Nota fiscal não processada. Falta chave da NF-e");
    d.IncluirAutorizacaoTransportador();
}

void TFormNotasFiscais::ImportarNFeClick() {
    ui::TOpenDialog dlg(this);
    dlg.Title = "Importar NF-e";
    dlg.Filter = "NF-e (*-nfe.xml)|*-nfe.xml|Arquivo XML (*.xml)|*.xml|Todos os arquivos (*.*)|*.*";
    dlg.AllowMultiSelect = true;
    if (!dlg.Execute()) return;
    const std::vector<std::string> arquivos = arquivosEscolhidos(dlg);
    bool cadastrar = false, ignorar = false;
    // Questions are asked only for large batches: 10 files import with both flags false, 11 bring
    // up both questions.
    if (arquivos.size() >= 11) {
        cadastrar = Confirmar("Cadastrar novos remetentes e destinatários automaticamente?");
        ignorar = Confirmar("Ignorar XML já cadastrado?");
    }
    std::unique_ptr<TFProgresso, TLiberarProgressoImportacao> progresso;
    // The window depends on the first answer, not on the number of files alone. With 12 files and
    // "no" to registering automatically, the import runs without it.
    if (cadastrar)
        progresso.reset(TFProgresso::Inicializar("Importando XML de NF-e / NFC-e", static_cast<int>(arquivos.size()), false));
    TDMNotasFiscais& d = DMNotas();
    ImportarArquivos(
        arquivos, [&](const std::string& a) { return d.ImportarXMLNFe(a, cadastrar, ignorar); },
        [&](int i, int total) {
            // Called for each batch, including those without a progress window, hence the test.
            if (!progresso) return;
            progresso->SetStatus(rtl::Format("Importando XML de NF-e / NFC-e [%d de %d]", {i, total}));
            progresso->SetProgresso(i);
        });
}

void TFormNotasFiscais::ImportarNFSeClick(int Provedor) {
    ui::TOpenDialog dlg(this);
    dlg.Title = "Importar NSF-e / RPS";
    dlg.Filter = "NFS-e (*-NFSe.xml)|*-NFSe.xml|RPS (*-rps.xml)|*-rps.xml|XML (*.xml)|*.xml|Todos os arquivos (*.*)|*.*";
    dlg.AllowMultiSelect = true;
    if (!dlg.Execute()) return;
    TDMNotasFiscais& d = DMNotas();
    // The provider received from the caller is applied unchanged to each chosen file. Unlike the
    // NF-e import, there are no batch questions and no progress window.
    ImportarArquivos(arquivosEscolhidos(dlg), [&](const std::string& a) { return d.ImportarXMLNFSe(a, Provedor); });
}

void TFormNotasFiscais::NovaCartaCorrecaoClick() {
    DMNotas().NovaCartaCorrecao();
    AtualizarBotoesCC();
}

void TFormNotasFiscais::EditarCartaCorrecaoClick() {
    // A letter can be edited only while the note itself is not in edit and the letter has no
    // authorization protocol yet; otherwise the call does nothing, without a message. The open and
    // empty tests come first because the field is read from the current row.
    db::TDataSet& cc = DMNotas().dstCC;
    if (editando() || !cc.Active() || cc.IsEmpty() || !cc.FieldByName("PROTOCOLO_AUTORIZACAO")->AsString().empty())
        return;
    DMNotas().AlterarCartaCorrecao();
    AtualizarBotoesCC();
}

void TFormNotasFiscais::EnviarCCClick() {
    DMNotas().EnviarCartaCorrecao();
    AtualizarBotoesCC();
}

void TFormNotasFiscais::ImprimirCCClick() { DMNotas().ImprimirCartaCorrecao(); }

void TFormNotasFiscais::ExportarXMLCCClick() {
    TDMNotasFiscais& d = DMNotas();
    // Must come before the file name is built, which takes the letter's number from the current
    // row of dstCC.
    if (!d.LocalizarUltimaCartaCorrecao()) throw rtl::Exception("Nenhuma carta de correção autorizada foi encontrada");
    ui::TSaveDialog dlg;
    dlg.Filter = "Evento da NF-e|*-procEventoNFe.xml|Arquivo XML|*.xml|Todos os arquivos|*.*";
    dlg.Title = "Salvar XML do evento da NF-e";
    // The name joins the note's key and the letter's number padded to two digits: letter 3 adds
    // "03", letter 12 adds "12".
    dlg.FileName = d.TabelaPrincipal.FieldByName("NFE_CHAVE")->AsString() +
                   rtl::Format("%2.2d", {d.dstCC.FieldByName("NUMERO")->AsInteger()}) + "-procEventoNFe.xml";
    if (dlg.Execute()) d.SalvarXMLCartaCorrecao(dlg.FileName);
}

void TFormNotasFiscais::EditarObservacoesClick() {
    // The setting is read at each click, so a change to it needs no reopening of the form. When it
    // refuses, the exception leaves before the module is asked to edit.
    if (!LerConfiguracaoBool("notasfiscais.permitir_editar_observacoes", false, true, DMNotas().FBancoDados))
        throw rtl::Exception(
            "Edição das observações após a autorização da nota desativada pelo administrador do sistema");
    DMNotas().EditarObservacoes();
    AtualizaBotoes();
}

void TFormNotasFiscais::SomarVolumesClick() { DMNotas().CalcularVolumes(); }

void TFormNotasFiscais::GrdDetalheEditButtonClick() {
    db::TField* f = GrdDetalhe->SelectedField();
    if (!f) return;
    const std::string n = f->FieldName();
    // The button in the description cell does not edit the description: it opens the additional
    // information of the same row. Quantity, unit and unit price share one dialog, and columns not
    // named here do nothing.
    if (n == "DESCRICAO") editarInformacoes(this, DsDetalhe);
    else if (n == "QUANTIDADE" || n == "UNIDADE" || n == "VALOR_UNITARIO") EditarUnidadeTributavel(DMNotas());
    else if (n == "CEST") DMNotas().PesquisarCEST();
    else if (n == "CLASS_FISCAL") DMNotas().PesquisarNCM();
}

void TFormNotasFiscais::CadastroCidadesEmbarque() {
    const TFormRelacionado cadastro(ClasseFormCidades());   // none when the user may not open it
    if (!cadastro) return;
    TPesquisaArray filtro;
    // Blank boxes add no condition. "Campinas" with "SP" gives two conditions, "SP" alone gives
    // one, and two blanks leave the list empty.
    if (const std::string cidade = rtl::Trim(edLocalEmbarque->Text()); !cidade.empty())
        filtro.push_back({"CIDADE", cidade, 2});
    if (const std::string uf = rtl::Trim(edUFEmbarque->Text()); !uf.empty()) filtro.push_back({"UF", uf});
    TFormMCadastro* form = MostrarFormCadastro(cadastro.Classe);
    // The register is shown first and positioned afterwards. With no condition the search is
    // skipped and the register opens as it is.
    if (form && form->GetDM() && !filtro.empty()) form->GetDM()->LocalizarVarios(filtro);
}

void TFormNotasFiscais::GrdServicosEditButtonClick() {
    db::TField* f = grdServicos->SelectedField();
    if (!f) return;
    const std::string n = f->FieldName();
    // Works as in the goods grid but on the services source. City and state are filled by one
    // search, so either cell opens it.
    if (n == "DESCRICAO") editarInformacoes(this, dsServicos);
    else if (n == "CIDADE_OCORRENCIA" || n == "UF_OCORRENCIA") DMNotas().PesquisarCidadeServico();
}

// ---- The note's texts ------------------------------------------------------------------------

void TFormNotasFiscais::IncluirTextoClick(TGrupoTextos& Grupo) {
    // The key is null while no text is chosen in the lookup, and then nothing is attached.
    const rtl::Variant codigo = Grupo.Lookup->KeyValue();
    if (codigo.IsNull()) return;
    if (Grupo.Tipo == 0) DMNotas().AdicionarInfoComplementar(codigo.AsInteger());
    else DMNotas().AdicionarObservacao(codigo.AsInteger());
}

void TFormNotasFiscais::RemoverTextoClick(TGrupoTextos& Grupo) {
    if (Grupo.Tipo == 0) DMNotas().ExcluirInfoComplementar();
    else DMNotas().ExcluirObservacao();
}

void TFormNotasFiscais::LimparTextosClick(TGrupoTextos& Grupo) {
    if (Grupo.Tipo == 0) DMNotas().LimparInformacoesComplementares();
    else DMNotas().LimparObservacoes();
}

// The texts register on a new text of the group's kind; the lookup then
// offers it.
void TFormNotasFiscais::NovoTextoClick(TGrupoTextos& Grupo) {
    // Checked before anything is created, so a refusal leaves nothing to release.
    ExigirTelaDoMenu("Textos1");
    TDMNotasFiscais& d = DMNotas();
    auto* textos = ui::New<TDMTextos>(nullptr, d.FBancoDados);
    auto* form = ui::New<TFormTextos>(nullptr, textos, false);
    struct TLiberar {
        ui::TComponent *f, *m;
        // The form goes first because it still refers to the module; the reverse order would leave
        // it pointing at a released one.
        ~TLiberar() {
            ui::Free(f);
            ui::Free(m);
        }
    } liberar{form, textos};
    textos->Novo();
    // The new row must already exist for this to be set. It presets the kind, so that the text
    // lands in the list of the group whose button was pressed.
    textos->TabelaPrincipal.FieldByName("TIPO")->SetAsInteger(Grupo.Tipo);
    form->SetFecharAoGravar(true);
    form->ShowModal();
    // The module's list is reloaded before the lookup rereads it; the other way round the lookup
    // would show the old rows. Both run even if the form was closed without saving.
    if (Grupo.Tipo == 0) d.AtualizarListaInfoComplementar();
    else d.AtualizarListaObservacoes();
    Grupo.Lookup->RefreshList();
}

void TFormNotasFiscais::AtualizarTransportador() {
    // The panel pointer starts null, so a call made before the freight controls exist is ignored.
    if (!pnlVeiculo) return;
    db::TDataSet& t = DMNotas().dstTransportador;
    // With no carrier row the kind counts as 0, which shows the vehicle panel. Kinds 0 and 1 show
    // the vehicle, 2 shows the permission box instead, and a higher value would hide both.
    const int tipo = t.Active() && !t.IsEmpty() ? t.FieldByName("TIPO_ENVIO")->AsInteger() : 0;
    pnlVeiculo->SetVisible(tipo < 2);
    chkPermitirAutorizar->SetVisible(tipo == 2);
}

}  // namespace quarv

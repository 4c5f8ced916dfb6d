/*
 * Scans the active products for NCM codes that the database does not accept and lists them in a
 * window where they can be printed, opened or corrected. The list is an in-memory dataset filled
 * by the scan, and rows leave it once their code is valid. The scan runs in the window's own
 * thread and lets messages through at intervals, which is how the start button can also stop it. A
 * correction is written to the selected products in one transaction, and the rows are removed only
 * after the commit.
 */
#include "business/products/ValidarInconsistenciasProdutosForm.h"

#include <map>
#include <vector>

#include "business/products/UnitProdutos.h"
#include "common/Funcoes.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/CadastrosBasicos.h"
#include "framework/RelatorioCatalogo.h"
#include "framework/Relatorios.h"
#include "framework/RelatorioDados.h"
#include "framework/UnitMCadastro.h"
#include "platform/db/IBSQL.h"
#include "registers/NCMVigente.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/StockGlyphs.h"

namespace quarv {

namespace {

void registrarRelatorio() {
    RegistrarRelatoriosPadrao();
}

}  // namespace

// Lets the database judge the code, so the rule stays in the SQL that CondicaoNCMValido builds.
// RDB$DATABASE is Firebird's one-row system table, used here to evaluate an expression. The
// service flag goes in as the constant condition 1 = 1 or 1 = 0, while the code itself is bound as
// a parameter. If no row comes back the answer is false.
bool TFormValidarInconsistenciasProdutos::NCMValido(const std::string& NCM, db::TIBDatabase* bd, bool servico) {
    const std::string codigo = rtl::Trim(NCM);
    bool valido = false;
    ConsultarLinhas("select iif(" + CondicaoNCMValido("cast(:NCM as varchar(16))", servico ? "1 = 1" : "1 = 0") +
                        ", 1, 0) from RDB$DATABASE",
                    [&](db::TIBSQL& q) { q.ParamByName("NCM")->SetAsString(codigo); },
                    [&](db::TIBSQL& q) { valido = q.Fields(0)->AsInteger() == 1; }, bd);
    return valido;
}

TFormValidarInconsistenciasProdutos::TFormValidarInconsistenciasProdutos(ui::TComponent* AOwner, db::TIBDatabase* bd)
    : ui::TForm(AOwner), FBancoDados(bd) {
    SetName("FormValidarInconsistenciasProdutos");
    SetCaption("Validar inconsistências");
    SetPosition(ui::poScreenCenter);
    SetClientWidth(760);
    SetClientHeight(460);
    // Done on construction, so it comes before the print button can ask for a report.
    registrarRelatorio();

    AdicionarCampo(cdsProdutos, "CODIGO", db::TFieldType::ftString, 16, "Código");
    AdicionarCampo(cdsProdutos, "DESCRICAO", db::TFieldType::ftString, 120, "Descrição");
    AdicionarCampo(cdsProdutos, "MENSAGEM", db::TFieldType::ftString, 2048, "Mensagem");
    cdsProdutos.CreateDataSet();
    dsProdutos.SetDataSet(&cdsProdutos);
    dsProdutos.OnStateChange = [this](db::TDataSource&) { atualizarBotoes(); };
    // These events can fire while the window is still being built, which is why atualizarBotoes
    // tests btnImprimir for null.
    dsProdutos.OnDataChange = [this](db::TDataSource&, db::TField*) { atualizarBotoes(); };

    grdProdutos = ui::Place<ui::TDBGrid>(this, this, "grdProdutos", 8, 8, 744, 370);
    grdProdutos->SetDataSource(&dsProdutos);
    grdProdutos->SetReadOnly(true);
    // Multiple selection is what lets NCM1Click correct several products at once; editing is off
    // because the rows are only a result list.
    grdProdutos->SetOptions((grdProdutos->Options() | ui::dgRowSelect | ui::dgMultiSelect) & ~ui::dgEditing);
    for (auto [campo, largura] : {std::pair{"CODIGO", 100}, std::pair{"DESCRICAO", 280}, std::pair{"MENSAGEM", 330}}) {
        ui::TColumn* c = grdProdutos->Columns().Add();
        c->SetFieldName(campo);
        c->SetWidth(largura);
    }
    grdProdutos->Columns()[0]->Title.Caption = "Código";
    grdProdutos->Columns()[1]->Title.Caption = "Descrição";
    grdProdutos->Columns()[2]->Title.Caption = "Mensagem";
    grdProdutos->OnDblClick = [this](ui::TObject*) { grdProdutosDblClick(); };
    MenuGrade = new ui::TPopupMenu(this);
    MenuGrade->SetName("MenuGrade");
    NCM1 = new ui::TMenuItem(this);
    NCM1->SetName("NCM1");
    NCM1->SetCaption("&NCM...");
    NCM1->OnClick = [this](ui::TObject*) {
        // NCM1Click reports a missing permission or a bad code by throwing, and the message is
        // shown here.
        try {
            NCM1Click();
        } catch (const std::exception& e) {
            ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
        }
    };
    MenuGrade->Items().Add(NCM1);
    grdProdutos->SetPopupMenu(MenuGrade);

    pbProgresso = ui::Place<ui::TProgressBar>(this, this, "pbProgresso", 8, 388, 744, 18);
    btnIniciar = ui::Place<ui::TBitBtn>(this, this, "btnIniciar", 8, 420, 100, 28, "Iniciar");
    btnIniciar->OnClick = [this](ui::TObject*) { btnIniciarClick(); };
    alternarBotaoIniciar(false);
    btnImprimir = ui::Place<ui::TButton>(this, this, "btnImprimir", 116, 420, 100, 28, "&Imprimir");
    btnImprimir->OnClick = [this](ui::TObject*) { btnImprimirClick(); };
    btnFechar = ui::Place<ui::TButton>(this, this, "btnFechar", 652, 420, 100, 28, "&Fechar");
    btnFechar->OnClick = [this](ui::TObject*) { Close(); };
    atualizarBotoes();
}

// Tag holds the running state that btnIniciarClick reads, so caption, picture and Tag must change
// together.
void TFormValidarInconsistenciasProdutos::alternarBotaoIniciar(bool Iniciado) {
    btnIniciar->Tag = Iniciado ? 1 : 0;
    btnIniciar->SetCaption(Iniciado ? "Parar" : "Iniciar");
    ui::LoadStockGlyph(btnIniciar->Glyph(), Iniciado ? "clear" : "next");
}

void TFormValidarInconsistenciasProdutos::atualizarBotoes() {
    if (btnImprimir)
        btnImprimir->SetEnabled(cdsProdutos.Active() && cdsProdutos.State() == db::TDataSetState::dsBrowse &&
                                !cdsProdutos.IsEmpty());
}

// One handler starts and stops. A second click reaches it from inside the running scan, through
// ProcessMessages, and only raises FParar; the loop does the actual stopping.
void TFormValidarInconsistenciasProdutos::btnIniciarClick() {
    if (btnIniciar->Tag == 1) {
        FParar = true;
        return;
    }
    struct TProduto {
        std::string Codigo, Descricao, NCM;
        bool Servico = false;
    };
    // The products are read in full before the scan, which gives the progress bar its maximum.
    // Only those with SITUACAO 'A' are taken, and TIPO 9 counts as a service.
    std::vector<TProduto> produtos;
    ConsultarLinhas("select PR.CODIGO, PR.DESCRICAO, PR.NCM, PR.TIPO from PRODUTOS PR where PR.SITUACAO = 'A' order by PR.CODIGO",
                    {},
                    [&](db::TIBSQL& q) {
                        produtos.push_back({rtl::Trim(q.Fields(0)->AsString()), q.Fields(1)->AsString(),
                                            rtl::Trim(q.Fields(2)->AsString()), q.Fields(3)->AsInteger() == 9});
                    },
                    FBancoDados);
    pbProgresso->SetMax(static_cast<int>(produtos.size()));
    pbProgresso->SetPosition(0);
    cdsProdutos.EmptyDataSet();
    // The selection holds bookmarks to rows that were just emptied, so it is cleared with them.
    grdProdutos->SelectedRows().Clear();
    alternarBotaoIniciar(true);
    FParar = false;
    // Each code is asked of the table once per scan.
    std::map<std::pair<std::string, bool>, bool> validos;
    try {
        cdsProdutos.DisableControls();
        int n = 0;
        for (const TProduto& p : produtos) {
            // The service flag is part of the key because it changes the rule applied. With 500
            // products sharing 40 distinct pairs, the database is asked 40 times.
            const auto chave = std::pair{p.NCM, p.Servico};
            auto it = validos.find(chave);
            if (it == validos.end()) it = validos.emplace(chave, NCMValido(p.NCM, FBancoDados, p.Servico)).first;
            if (!it->second) {
                cdsProdutos.Append();
                cdsProdutos.FieldByName("CODIGO")->SetAsString(p.Codigo);
                // Cut to 120 characters, the size declared for the field.
                cdsProdutos.FieldByName("DESCRICAO")->SetAsString(rtl::Copy(p.Descricao, 1, 120));
                cdsProdutos.FieldByName("MENSAGEM")->SetAsString("'" + p.NCM + "': NCM expirado, inválido ou inexistente");
                cdsProdutos.Post();
            }
            pbProgresso->StepBy(1);
            // After every 20th product the grid is redrawn and waiting messages are handled; with
            // 50 products that happens at 20 and 40. Without it the window would freeze and a
            // click on "Parar" would not arrive until the end.
            if (++n % 20 == 0) {
                cdsProdutos.EnableControls();
                ui::Application().ProcessMessages();
                cdsProdutos.DisableControls();
            }
            // Tested right after the messages, so a stop takes effect at once. The rows already
            // found stay in the list.
            if (FParar) break;
        }
        cdsProdutos.EnableControls();
    } catch (...) {
        cdsProdutos.EnableControls();
        // The button has to return to "Iniciar" before the error goes on. Left at Tag 1, the next
        // click would only set FParar and no scan could start.
        alternarBotaoIniciar(false);
        pbProgresso->SetPosition(0);
        throw;
    }
    alternarBotaoIniciar(false);
    pbProgresso->SetPosition(0);
    cdsProdutos.First();
    atualizarBotoes();
}

void TFormValidarInconsistenciasProdutos::btnImprimirClick() {
    if (cdsProdutos.IsEmpty()) return;
    TDBDataSetArray conjuntos;
    // The report prints the rows in the list, not a new query, so it shows what the scan found
    // less the rows removed since.
    AdicionarDataSet(conjuntos, "DBProdutos", &cdsProdutos);
    TDMRelatorio& r = DMRelatorio();
    if (FBancoDados) r.SetBancoDados(FBancoDados);
    r.ExecutarComDataSets("RelatorioBase", {}, conjuntos, true, 1, false);
}

// Opens the product, then reads its code again from the table, as it may have been corrected
// there. If it is now valid the row is removed; otherwise it stays.
void TFormValidarInconsistenciasProdutos::grdProdutosDblClick() {
    if (cdsProdutos.IsEmpty()) return;
    const std::string codigo = cdsProdutos.FieldByName("CODIGO")->AsString();
    AbrirProdutoNoCadastro(codigo);
    std::string ncm;
    bool servico = false;
    ConsultarLinhas("select NCM, TIPO from PRODUTOS where CODIGO = :CODIGO",
                    [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsString(codigo); },
                    [&](db::TIBSQL& q) {
                        ncm = q.Fields(0)->AsString();
                        servico = q.Fields(1)->AsInteger() == 9;
                    },
                    FBancoDados);
    // The row is located again by its code before the delete, so that a cursor moved in the
    // meantime does not cost another product its row.
    if (NCMValido(ncm, FBancoDados, servico) && cdsProdutos.Locate("CODIGO", rtl::Variant(codigo))) cdsProdutos.Delete();
}

void TFormValidarInconsistenciasProdutos::NCM1Click() {
    // Needs a master user or a product change level of at least 2.
    if (!Usuario.Master && Usuario.AlterarProduto < 2)
        throw rtl::Exception("Usuário sem permissão para esta operação");
    std::string resposta;
    if (!ui::InputQuery("Atualizar NCM", "Informe o NCM:", resposta)) return;
    // Keeps digits only, so "1905.90.90" is checked and stored as "19059090".
    const std::string ncm = ManterCaracteres(resposta, "0123456789");
    // The code typed goes to every product selected, a service's "00000000" too.
    if (!NCMValido(ncm, FBancoDados, true))
        throw rtl::Exception(rtl::Format("NCM %s inválido. Informe um NCM válido", {ncm}));
    ui::TBookmarkList& linhas = grdProdutos->SelectedRows();
    // The bookmarks are copied because the loops below move through the dataset. Those that no
    // longer point to a row are left out.
    std::vector<db::TBookmark> marcas;
    for (int i = 0; i < linhas.Count(); ++i)
        if (cdsProdutos.BookmarkValid(linhas[i])) marcas.push_back(linhas[i]);
    db::TIBDatabase* bd = FBancoDados ? FBancoDados : (DMDados ? &DMDados->BDDados : nullptr);
    auto tr = NovaTransacao(bd);
    try {
        // All updates and their log entries share this transaction. Commit comes after the last
        // product, so a failure on the third of five does not leave the first two changed.
        db::TTransactionGuard guarda(*tr);
        db::TIBSQL q(bd, tr.get());
        q.SQL().SetText("update PRODUTOS set NCM = :NCM where CODIGO = :CODIGO");
        for (db::TBookmark b : marcas) {
            cdsProdutos.GotoBookmark(b);
            const std::string codigo = rtl::Trim(cdsProdutos.FieldByName("CODIGO")->AsString());
            q.ParamByName("NCM")->SetAsString(ncm);
            q.ParamByName("CODIGO")->SetAsString(codigo);
            q.ExecQuery();
            q.Close();
            GravarLogTabela(*tr, "PRODUTOS", codigo, "A", Usuario.Codigo, 0, "");
        }
        guarda.Commit();
    } catch (const std::exception& e) {
        ui::MessageDlg(std::string("Ocorreu um erro na atualização dos dados\r\rMensagem: ") + e.what(), ui::mtError,
                       ui::mbOK);
        // Leaves before the rows are removed, so after a failure the products are still listed and
        // selected for another try.
        return;
    }
    for (db::TBookmark b : marcas) {
        // Each bookmark is checked again, since the deletes in this loop change the dataset.
        if (!cdsProdutos.BookmarkValid(b)) continue;
        cdsProdutos.GotoBookmark(b);
        cdsProdutos.Delete();
    }
    linhas.Clear();
}

void MostrarValidarInconsistenciasProdutos(db::TIBDatabase* bd) {
    // The window has no owner, so it is freed here after the modal loop.
    auto* f = ui::New<TFormValidarInconsistenciasProdutos>(nullptr, bd);
    f->ShowModal();
    ui::Free(f);
}

}  // namespace quarv

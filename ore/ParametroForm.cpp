/*
 * Builds the parameters window in code, fills it from the stored settings when it is shown and
 * writes it back when btnGravar is clicked. The constructor places the controls and binds their
 * events, FormShow loads them, and the two grid handlers change cells alone, which reach the
 * database when Gravar runs. Gravar parses the whole window first, stores the row, the keys and
 * the table in one transaction, and then hands the switches, the iron limit and the fee to
 * Parametros(). One index ties the impurity edits to Impurezas, NomesImpurezas and ChaveImpureza,
 * so these have to keep the same order.
 */
#include "ore/ParametroForm.h"

#include <algorithm>
#include <vector>

#include "common/Parametro.h"
#include "ore/EntradaVovozezDados.h"
#include "ore/Parametro.h"
#include "ore/UnitDados.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

namespace quarv::vovozez {

namespace {

// A width left at 0 stands for 120; "Produto:" passes 60 because its edit begins at x = 76.
ui::TLabel* Rotulo(ui::TWinControl* pai, const std::string& nome, const std::string& texto, int x, int y, int w = 0) {
    auto* l = ui::Place<ui::TLabel>(pai, nome, x, y, w ? w : 120, 16, texto);
    return l;
}


// Grid cells are written with this and read back with TextoParaDecimal, so the two have to agree
// on the decimal format.
std::string Texto(double v) { return DecimalParaTexto(v); }

// A number edit of the window, none of whose numbers takes a negative.
ui::TEditNumero* EditNumero(ui::TWinControl* pai, const std::string& nome, const std::string& campo, int x, int y,
                            int w) {
    return ui::Numero(ui::Place<ui::TEditNumero>(pai, nome, x, y, w, 22), campo);
}

// The number typed (0 when nothing is): refused naming the field.
double Lido(const ui::TEditNumero* e) { return e->Valor(); }
}  // namespace

// Stored values are loaded in FormShow, not here, so a window that has been built but not shown
// holds none of them.
TFormParametro::TFormParametro(ui::TComponent* AOwner) : ui::TForm(AOwner) {
    SetName("FormParametro");
    SetCaption("Parâmetros");
    SetClientWidth(806);
    SetClientHeight(521);
    SetPosition(ui::poScreenCenter);
    KeyPreview = true;

    Rotulo(this, "lblProduto", "Produto:", 12, 14, 60);
    edProduto = ui::Place<ui::TEdit>(this, "edProduto", 76, 10, 110, 22);
    lblDescricaoProduto = ui::Place<ui::TLabel>(this, "lblDescricaoProduto", 194, 14, 380, 16);
    lblDescricaoProduto->SetCaption("");
    // The description follows the code when the edit loses focus, which spares a query for each
    // key typed.
    edProduto->OnExit = [this](ui::TObject*) { AtualizarDescricaoProduto(); };
    chkPermitirAlteracaoProduto = ui::Place<ui::TCheckBox>(this, "chkPermitirAlteracaoProduto", 12, 42, 300, 20,
                                                           "Permitir alteração do produto na entrada");
    chkNumeracaoLoteManual =
        ui::Place<ui::TCheckBox>(this, "chkNumeracaoLoteManual", 12, 64, 300, 20, "Usar numeração de lote manual");
    chkProcessoDNPMAutomatico = ui::Place<ui::TCheckBox>(this, "chkProcessoDNPMAutomatico", 12, 86, 300, 20,
                                                         "Preencher processo DNPM automaticamente");

    auto* grupo = ui::Place<ui::TGroupBox>(this, "gbPenalidades", 12, 116, 380, 350, "Penalidades)");
    Rotulo(grupo, "lblDescTeor", "Desc. Teor:", 140, 18, 100);
    Rotulo(grupo, "lblPenal", "Penal. US$/%:", 250, 18, 110);
    for (int i = 0; i < 7; ++i) {
        // Rows are 34 apart: the seven impurities take y = 40 to 244, and the Fe and Taxa LME
        // edits below carry on the same steps at 278 (40 + 7 * 34) and 312. A further impurity
        // would need those two moved down.
        const int y = 40 + i * 34;
        const std::string x = Impurezas[i];
        Rotulo(grupo, "lbl" + x, NomesImpurezas[i], 12, y + 3, 124);
        edDescTeor[i] =
            EditNumero(grupo, "edDescTeor" + x, std::string("Desc. Teor ") + NomesImpurezas[i], 140, y, 100);
        edValorPenal[i] =
            EditNumero(grupo, "edValorPenal" + x, std::string("Penal. ") + NomesImpurezas[i], 250, y, 110);
    }
    Rotulo(grupo, "lblFerro", "Fe:", 12, 281, 124);
    edTeorFerroPenalidade = EditNumero(grupo, "edTeorFerroPenalidade", "Fe", 140, 278, 100);
    Rotulo(grupo, "lblTaxaLME", "Taxa LME:", 12, 315, 124);
    edTaxaLME = EditNumero(grupo, "edTaxaLME", "Taxa LME", 140, 312, 100);

    auto* lme = ui::Place<ui::TGroupBox>(this, "gbTabelaLME", 404, 116, 390, 350, "% LME por Teor Sn");
    grdTabelaLME = ui::Place<ui::TStringGrid>(lme, "grdTabelaLME", 10, 20, 370, 220);
    grdTabelaLME->SetColCount(3);
    // The heading plus one blank body row, the smallest grid that ExcluirLinhaLME leaves too.
    grdTabelaLME->SetRowCount(2);
    grdTabelaLME->SetCells(0, 0, "% Sn");
    grdTabelaLME->SetCells(1, 0, "% LME a prazo");
    grdTabelaLME->SetCells(2, 0, "% LME à vista");
    for (int c = 0; c < 3; ++c) grdTabelaLME->SetColWidths(c, 118);
    Rotulo(lme, "lblSnContido", "% Sn", 10, 246, 110);
    Rotulo(lme, "lblLMEPrazo", "% LME a prazo", 124, 246, 110);
    Rotulo(lme, "lblLMEVista", "% LME à vista", 238, 246, 110);
    edSnContido = EditNumero(lme, "edSnContido", "% Sn", 10, 264, 106);
    edLMEPrazo = EditNumero(lme, "edLMEPrazo", "% LME a prazo", 124, 264, 106);
    edLMEVista = EditNumero(lme, "edLMEVista", "% LME à vista", 238, 264, 106);
    btnAdicionarLME = ui::Place<ui::TButton>(lme, "btnAdicionarLME", 10, 294, 90, 25, "A&dicionar");
    btnExcluirLME = ui::Place<ui::TButton>(lme, "btnExcluirLME", 106, 294, 90, 25, "E&xcluir");
    btnAdicionarLME->OnClick = [this](ui::TObject*) { AdicionarLinhaLME(); };
    btnExcluirLME->OnClick = [this](ui::TObject*) { ExcluirLinhaLME(); };

    btnGravar = ui::Place<ui::TButton>(this, "btnGravar", 620, 484, 85, 27, "&Gravar");
    btnDesistir = ui::Place<ui::TButton>(this, "btnDesistir", 711, 484, 85, 27, "&Desistir");
    btnDesistir->Cancel = true;
    // Lets the user leave the window while an edit still holds a number that would be refused.
    btnDesistir->CausesValidation = false;
    btnDesistir->ModalResult = ui::mrCancel;
    // A refused number or a database error is shown here and the window stays open with what was
    // typed, since Gravar sets the modal result as its last step.
    btnGravar->OnClick = [this](ui::TObject*) {
        try {
            Gravar();
        } catch (const rtl::Exception& e) {
            ui::Application().ShowException(e);
        }
    };
    OnShow = [this](ui::TObject*) { FormShow(); };
}

// Runs at each showing and overwrites the edits and switches, so changes abandoned with
// btnDesistir do not come back.
void TFormParametro::FormShow() {
    TParametros& p = Parametros();
    // The row (a database without one starts a new row with LME and dollar 1).
    edProduto->SetText(p.Produto());
    // The names are put together from the same prefixes and Impurezas entries that Gravar uses for
    // its columns. Passing the stored text through a number and back gives the edits one uniform
    // format.
    for (int i = 0; i < 7; ++i) {
        const std::string x = Impurezas[i];
        edDescTeor[i]->SetText(Texto(TextoParaDecimal(p.GetParametro("DESC_TEOR_" + x))));
        edValorPenal[i]->SetText(Texto(TextoParaDecimal(p.GetParametro("VALOR_PENAL_PORC_TEOR_" + x))));
    }
    // Called by hand because the handler bound in the constructor waits for the user to leave the
    // edit.
    AtualizarDescricaoProduto();
    {
        db::TIBDatabase& bd = BancoDados();
        auto tr = CriarTransacaoQuarv(bd);
        db::TTransactionGuard guarda(*tr);
        db::TIBSQL q(&bd, tr.get());
        q.SQL().SetText(
            "select SN_CONTIDO, LME_PRAZO, LME_VISTA from TABELA_LME where EMPRESA = :EMPRESA order by SN_CONTIDO");
        q.ParamByName("EMPRESA")->SetAsInteger(1);
        grdTabelaLME->ClearBody();
        // Row 0 holds the headings, so the first record goes to row 1 and the grid grows to linha
        // + 1 rows: the third record makes it 4.
        int linha = 1;
        for (q.ExecQuery(); !q.Eof(); q.Next(), ++linha) {
            grdTabelaLME->SetRowCount(linha + 1);
            for (int c = 0; c < 3; ++c) grdTabelaLME->SetCells(c, linha, Texto(q.Fields(c)->AsFloat()));
        }
        q.Close();
        guarda.Commit();
    }
    chkPermitirAlteracaoProduto->SetChecked(p.PermitirAlteracaoProduto());
    chkNumeracaoLoteManual->SetChecked(p.NumeracaoLoteManual());
    chkProcessoDNPMAutomatico->SetChecked(p.ProcessoDNPMAutomatico());
    edTeorFerroPenalidade->SetText(rtl::FormatFloat("0.0", p.TeorFerroPenalidade()));
    edTaxaLME->SetText(rtl::FormatFloat("0.0", p.TaxaLME()));
    SetActiveControl(edProduto);
}

// Shows the description of the typed code as a hint. An unknown code or an inactive product leaves
// the label blank and raises no error.
void TFormParametro::AtualizarDescricaoProduto() {
    const std::string codigo = rtl::Trim(edProduto->Text());
    std::string descricao;
    // With a blank code or no DMDados the query is skipped, and the label is still cleared below.
    if (!codigo.empty() && DMDados) {
        // Products are looked up through BancoQuarv(), while the parameters and the LME table go
        // through BancoDados().
        db::TIBDatabase& bd = BancoQuarv();
        auto tr = CriarTransacaoQuarv(bd);
        db::TTransactionGuard guarda(*tr);
        db::TIBSQL q(&bd, tr.get());
        // A product whose SITUACAO is null is left out as well, because in SQL null <> 'I' is not
        // true.
        q.SQL().SetText("select DESCRICAO from PRODUTOS where SITUACAO <> 'I' and CODIGO = :CODIGO");
        q.ParamByName("CODIGO")->SetAsString(codigo);
        q.ExecQuery();
        if (!q.Eof()) descricao = q.Fields(0)->AsString();
        q.Close();
        guarda.Commit();
    }
    // Copy counts from 1, so this keeps at most the first 43 characters for the label.
    lblDescricaoProduto->SetCaption(rtl::Copy(rtl::Trim(descricao), 1, 43));
}

// Reads the three edits before touching the grid, so a refused number leaves the grid as it was.
void TFormParametro::AdicionarLinhaLME() {
    const double sn = Lido(edSnContido);
    const double prazo = Lido(edLMEPrazo);
    const double vista = Lido(edLMEVista);
    int linha = 1;
    const int n = grdTabelaLME->RowCount();
    // One row per grade: the same grade replaces its row.
    for (; linha < n; ++linha) {
        const std::string t = grdTabelaLME->Cells(0, linha);
        // Stops at the first blank row or at the row with this grade. With 50 and 60 in rows 1 and
        // 2 (n = 3), adding 60 stops at row 2 and overwrites it, while 65 runs on to linha = 3.
        if (t.empty() || TextoParaDecimal(t) == sn) break;
    }
    // No row was found, so one is appended at the end whatever its grade; the order by grade
    // returns when FormShow next reads the table.
    if (linha >= n) grdTabelaLME->SetRowCount(n + 1);
    grdTabelaLME->SetCells(0, linha, Texto(sn));
    grdTabelaLME->SetCells(1, linha, Texto(prazo));
    grdTabelaLME->SetCells(2, linha, Texto(vista));
}

void TFormParametro::ExcluirLinhaLME() {
    const int atual = grdTabelaLME->Row();
    const int n = grdTabelaLME->RowCount();
    // Moves the rows below up by one over the selected row. With 4 rows and row 2 selected, row 3
    // is copied to row 2 and the count then drops to 3.
    for (int l = atual; l + 1 < n; ++l)
        for (int c = 0; c < 3; ++c) grdTabelaLME->SetCells(c, l, grdTabelaLME->Cells(c, l + 1));
    // The last body row is blanked, not removed, so the grid keeps a row under its heading.
    // AdicionarLinhaLME fills that blank row again and Gravar skips it.
    if (n > 2) grdTabelaLME->SetRowCount(n - 1);
    else
        for (int c = 0; c < 3; ++c) grdTabelaLME->SetCells(c, 1, "");
}

void TFormParametro::Gravar() {
    // Everything is read (and refused) before anything is written.
    double desc[7], penal[7];
    // Valor() raises on a bad number, which ends the save here, before a transaction has been
    // created.
    for (int i = 0; i < 7; ++i) {
        desc[i] = Lido(edDescTeor[i]);
        penal[i] = Lido(edValorPenal[i]);
    }
    const double ferro = Lido(edTeorFerroPenalidade);
    const double taxa = Lido(edTaxaLME);
    std::vector<TLinhaLME> tabela;
    for (int l = 1; l < grdTabelaLME->RowCount(); ++l) {
        // A blank grade marks an unused row; parsing it would store a row of zeros.
        if (rtl::Trim(grdTabelaLME->Cells(0, l)).empty()) continue;
        tabela.push_back({TextoParaDecimal(grdTabelaLME->Cells(0, l)), TextoParaDecimal(grdTabelaLME->Cells(1, l)),
                          TextoParaDecimal(grdTabelaLME->Cells(2, l))});
    }
    db::TIBDatabase& bd = BancoDados();
    auto tr = CriarTransacaoQuarv(bd);
    {
        // Commit is the last statement of this block, so an exception in any of the statements
        // skips it and the row, the keys and the table are not saved in part.
        db::TTransactionGuard guarda(*tr);
        db::TIBSQL q(&bd, tr.get());
        std::string sql = "update or insert into PARAMETROS (EMPRESA, LME_ID, DOLAR_ID, PRODUTO";
        // LME_ID and DOLAR_ID are not edited here, yet the statement writes them. The subselects
        // put back the present values, and 1 is used when company 1 has no row or the column is
        // null.
        std::string valores = ") values (1, coalesce((select LME_ID from PARAMETROS where EMPRESA = 1), 1), "
                              "coalesce((select DOLAR_ID from PARAMETROS where EMPRESA = 1), 1), :PRODUTO";
        // Both lists grow in the same pass, so each column stays level with its parameter. The
        // loop further down binds seven pairs, so Impurezas has to hold exactly seven entries.
        for (const char* x : Impurezas) {
            sql += std::string(", DESC_TEOR_") + x + ", VALOR_PENAL_PORC_TEOR_" + x;
            valores += std::string(", :DESC_TEOR_") + x + ", :VALOR_PENAL_PORC_TEOR_" + x;
        }
        q.SQL().SetText(sql + valores + ") matching (EMPRESA)");
        const std::string produto = rtl::Trim(edProduto->Text());
        // A blank product is stored as null, not as an empty string.
        if (produto.empty()) q.ParamByName("PRODUTO")->Clear();
        else q.ParamByName("PRODUTO")->SetAsString(produto);
        for (int i = 0; i < 7; ++i) {
            q.ParamByName(std::string("DESC_TEOR_") + Impurezas[i])->SetAsFloat(desc[i]);
            q.ParamByName(std::string("VALOR_PENAL_PORC_TEOR_") + Impurezas[i])
                ->SetAsCurrency(rtl::Currency::FromDouble(penal[i]));
        }
        q.ExecQuery();
        // The valuation reads the same fourteen values from the keys.
        q.SQL().SetText(
            "update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values (:NOME, 3, :VALOR, '0')");
        // The statement is set once and run fourteen times, two keys for each impurity, with both
        // parameters given anew before each run.
        for (int i = 0; i < 7; ++i) {
            q.ParamByName("NOME")->SetAsString("parametros.desc_teor_" + ChaveImpureza(i));
            q.ParamByName("VALOR")->SetAsString(DecimalParaTexto(desc[i]));
            q.ExecQuery();
            q.ParamByName("NOME")->SetAsString("parametros.valor_penal_porc_teor_" + ChaveImpureza(i));
            q.ParamByName("VALOR")->SetAsString(DecimalParaTexto(penal[i]));
            q.ExecQuery();
        }
        // The table is replaced as a whole, which also drops the grades removed from the grid. An
        // empty list leaves company 1 without rows.
        q.SQL().SetText("delete from TABELA_LME where EMPRESA = 1");
        q.ExecQuery();
        q.SQL().SetText(
            "insert into TABELA_LME (EMPRESA, SN_CONTIDO, LME_PRAZO, LME_VISTA) values (1, :SN, :PRAZO, :VISTA)");
        for (const TLinhaLME& l : tabela) {
            q.ParamByName("SN")->SetAsFloat(l.SnContido);
            q.ParamByName("PRAZO")->SetAsFloat(l.LMEPrazo);
            q.ParamByName("VISTA")->SetAsFloat(l.LMEVista);
            q.ExecQuery();
        }
        guarda.Commit();
    }
    // Reached after the commit, so a failed transaction leaves these five settings untouched.
    TParametros& p = Parametros();
    p.SetPermitirAlteracaoProduto(chkPermitirAlteracaoProduto->Checked());
    p.SetNumeracaoLoteManual(chkNumeracaoLoteManual->Checked());
    p.SetProcessoDNPMAutomatico(chkProcessoDNPMAutomatico->Checked());
    p.SetTeorFerroPenalidade(ferro);
    p.SetTaxaLME(taxa);
    SetModalResult(ui::mrOk);
}

}  // namespace quarv::vovozez

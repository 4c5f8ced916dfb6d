// What a seller without the rights to the financial history and to the
// costs takes out of the sale window: QUARVERP starts as it does (its own
// registration, the Qt backend offscreen) on a shop's database of the
// previous release, which the start brings up to this one; the seller,
// whose group may open "Saídas/vendas" and nothing more, logs in, opens the
// sale window from the menu and begins a sale. In every control of every
// page of it the keys of the windows' key tables are pressed (F5, F4, F6; a
// grid's on each column) and every search button is clicked, and every
// search window that opens is searched and exported through its "Exportar"
// in each format its dialog offers. Each file is read back by a reader of
// its own: it holds every row the grid shows, and each column the grid
// masks holds the mask alone; a field masked in one search is masked in
// every search that shows it; no masked column is a field to search by, nor
// orders the rows when its title is clicked. The files and the list of the searches
// ("pesquisas.txt": where each opened, its rows and masked columns) stay in
// build/test-output/exportar-restrito.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "apps/DigitacaoValores.h"
#include "apps/RegistroQUARVERP.h"
#include "apps/RoteiroJanelas.h"
#include "common/ConfiguracaoCaminhoBD.h"
#include "common/MenuPrincipal.h"
#include "common/UnitAcesso.h"
#include "framework/UnitMCadastro.h"
#include "framework/UnitPesquisar.h"
#include "platform/db/DB.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/TestDatabase.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Hash.h"
#include "platform/rtl/testing/PastaAmostras.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DBGrids.h"
#include "schema/testing/BaseAnterior.h"

using namespace quarv;

namespace {

std::string Pasta() { return rtl::amostras::PastaAmostras("exportar-restrito"); }

// ---- The files read back, each format by its own layout ------------------------
using TTabela = std::vector<std::vector<std::string>>;   // the titles' row first

std::string Desescapar(std::string s) {
    static const std::pair<const char*, const char*> entidades[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&#39;", "'"}, {"&amp;", "&"}};
    for (const auto& [de, para] : entidades)
        for (size_t p = 0; (p = s.find(de, p)) != std::string::npos; p += std::string(para).size())
            s.replace(p, std::string(de).size(), para);
    return s;
}

// The text of each element between abre and fecha within a part, in order;
// abre is the tag's start ("<td"), its attributes skipped.
std::vector<std::string> Entre(const std::string& parte, const std::string& abre, const std::string& fecha) {
    std::vector<std::string> r;
    for (size_t p = 0; (p = parte.find(abre, p)) != std::string::npos;) {
        const size_t fimTag = parte.find('>', p);
        if (fimTag == std::string::npos) break;
        if (parte[fimTag - 1] == '/') {   // an empty element: "<Cell/>"
            r.emplace_back();
            p = fimTag + 1;
            continue;
        }
        const size_t fim = parte.find(fecha, fimTag);
        if (fim == std::string::npos) break;
        r.push_back(parte.substr(fimTag + 1, fim - fimTag - 1));
        p = fim + fecha.size();
    }
    return r;
}

TTabela LerPlanilha(const std::string& t) {
    TTabela r;
    for (const std::string& linha : Entre(t, "<Row", "</Row>")) {
        std::vector<std::string> celulas;
        for (size_t p = 0; (p = linha.find("<Cell", p)) != std::string::npos;) {
            const size_t fimTag = linha.find('>', p);
            if (linha[fimTag - 1] == '/') {
                celulas.emplace_back();
                p = fimTag + 1;
                continue;
            }
            const size_t fim = linha.find("</Cell>", fimTag);
            const std::vector<std::string> dado = Entre(linha.substr(fimTag + 1, fim - fimTag - 1), "<Data", "</Data>");
            celulas.push_back(dado.empty() ? std::string() : Desescapar(dado.front()));
            p = fim + 7;
        }
        r.push_back(celulas);
    }
    return r;
}

TTabela LerHtml(const std::string& t) {
    TTabela r;
    for (const std::string& linha : Entre(t, "<tr", "</tr>")) {
        std::vector<std::string> celulas = Entre(linha, "<th", "</th>");
        for (const std::string& c : Entre(linha, "<td", "</td>")) celulas.push_back(c);
        for (std::string& c : celulas) c = Desescapar(c);
        r.push_back(celulas);
    }
    return r;
}

TTabela LerCsv(std::string t) {
    if (t.rfind("\xEF\xBB\xBF", 0) == 0) t.erase(0, 3);
    TTabela r;
    std::vector<std::string> linha(1);
    bool aspas = false;
    for (size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (aspas) {
            if (c == '"' && i + 1 < t.size() && t[i + 1] == '"') {
                linha.back() += '"';
                ++i;
            } else if (c == '"') {
                aspas = false;
            } else {
                linha.back() += c;
            }
        } else if (c == '"') {
            aspas = true;
        } else if (c == ',') {
            linha.emplace_back();
        } else if (c == '\r' && i + 1 < t.size() && t[i + 1] == '\n') {
            r.push_back(linha);
            linha.assign(1, std::string());
            ++i;
        } else {
            linha.back() += c;
        }
    }
    if (linha.size() > 1 || !linha.front().empty()) r.push_back(linha);
    return r;
}

// The records' elements, the first record's names as the titles.
TTabela LerXml(const std::string& t) {
    TTabela r;
    for (const std::string& registro : Entre(t, "<Registro", "</Registro>")) {
        std::vector<std::string> nomes, valores;
        for (size_t p = 0; (p = registro.find('<', p)) != std::string::npos;) {
            const size_t fimTag = registro.find('>', p);
            const std::string nome = registro.substr(p + 1, fimTag - p - 1);
            const size_t fim = registro.find("</" + nome + ">", fimTag);
            nomes.push_back(nome);
            valores.push_back(Desescapar(registro.substr(fimTag + 1, fim - fimTag - 1)));
            p = fim + nome.size() + 3;
        }
        if (r.empty()) r.push_back(nomes);
        r.push_back(valores);
    }
    return r;
}

struct TFormato {
    int Filtro;   // the dialog's filter, 1 the first
    const char* Extensao;
    TTabela (*Ler)(const std::string&);
    bool TitulosSaoCampos;   // its titles are the fields' names
};
const TFormato kFormatos[] = {{1, "xls", LerPlanilha, false},
                              {2, "html", LerHtml, false},
                              {3, "csv", [](const std::string& t) { return LerCsv(t); }, false},
                              {4, "xml", LerXml, true}};

bool SoMascara(const std::string& s) { return s.find_first_not_of("* ") == std::string::npos; }

// ---- The walk -----------------------------------------------------------------

// The seller's login, and in every search window met: the search run, then
// each format exported and read back.
class TInteracaoVendedor : public teste::TInteracaoRoteiro {
public:
    using TInteracaoRoteiro::TInteracaoRoteiro;
    std::string Arquivo;   // the answer to the next save dialog
    int Filtro = 1;
    int Pesquisas = 0;
    std::map<std::string, std::set<std::string>> Mascaradas;   // where the search opened -> masked fields
    std::map<std::string, std::set<std::string>> Mostradas;    // -> every field its grid shows
    std::vector<std::string> Falhas;
    std::ofstream Lista{Pasta() + "/pesquisas.txt"};

    bool FileDialogWithFilter(const ui::TFileRequest& r, std::vector<std::string>& files, int& filtro) override {
        if (Arquivo.empty() || r.Kind != ui::TDialogKind::SaveFile) return false;
        files = {Arquivo};
        filtro = Filtro;
        Arquivo.clear();
        return true;
    }
    void ModalStarted(ui::TCustomForm& form) override {
        if (auto* acesso = dynamic_cast<TFormAcesso*>(&form)) {
            ui::TypeText(acesso->edMatricula, "VEND");
            ui::TypeText(acesso->edSenha, "vende-7");
            acesso->BtOK->Click();
            return;
        }
        auto* pesquisa = dynamic_cast<TFormPesquisar*>(&form);
        if (!pesquisa) return TInteracaoRoteiro::ModalStarted(form);
        // Pictured as it opens, then searched and exported.
        Roteiro.Registrar(form);
        exportar(*pesquisa);
        form.SetModalResult(ui::mrCancel);
    }

private:
    void exportar(TFormPesquisar& p) {
        const std::string onde = Roteiro.Origem;
        const int n = ++Pesquisas;
        p.BtPesquisar->Click();
        ui::Application().ProcessMessages();
        db::TDataSet& q = p.QyPesquisa();
        if (!q.Active()) {
            Falhas.push_back(onde + ": the search opened nothing");
            return;
        }
        q.FetchAll();
        const int linhas = q.DisplayRowCount();
        // What the grid shows: its visible columns, and those it masks.
        std::vector<std::string> titulos, campos;
        std::set<std::string> mascarados;
        for (int i = 0; i < p.GrdPesquisa->Columns().Count(); ++i) {
            ui::TColumn* c = p.GrdPesquisa->Columns()[i];
            if (!c->Visible() || !c->Field()) continue;
            titulos.push_back(c->TitleCaption());
            campos.push_back(c->FieldName());
            if (c->Field()->ValueHidden()) mascarados.insert(c->FieldName());
        }
        Mascaradas[onde].insert(mascarados.begin(), mascarados.end());
        Mostradas[onde].insert(campos.begin(), campos.end());
        // A masked column neither searches nor orders: the seller's rows
        // would tell or rank what it hides.
        auto ordem = [&] {
            auto& sql = p.QyPesquisa().SQL();
            return sql.Count() ? sql[sql.Count() - 1] : std::string();
        };
        for (int i = 0; i < p.GrdPesquisa->Columns().Count(); ++i) {
            ui::TColumn* c = p.GrdPesquisa->Columns()[i];
            if (!c->Visible() || !c->Field() || !c->Field()->ValueHidden()) continue;
            for (int k = 0; k < p.CBCampoPesq->Items().Count(); ++k)
                if (p.CBCampoPesq->Items()[k] == c->Field()->DisplayLabel())
                    Falhas.push_back(onde + ": \"Campo a pesquisar\" offers " + c->FieldName() + ", which the grid masks");
            const std::string antes = ordem(), campo = c->FieldName();
            p.GrdPesquisa->TitleClick(i);
            ui::Application().ProcessMessages();
            if (ordem() != antes) Falhas.push_back(onde + ": the title of " + campo + ", masked, orders the rows: " + ordem());
        }
        Lista << onde << ": " << linhas << " linhas;";
        for (const std::string& m : mascarados) Lista << " " << m;
        Lista << "\n";
        for (const TFormato& f : kFormatos) {
            const std::string arquivo = Pasta() + "/pesquisa-" + std::to_string(n) + "." + f.Extensao;
            Arquivo = arquivo;
            Filtro = f.Filtro;
            p.btnExportar->Click();
            ui::Application().ProcessMessages();
            if (!rtl::FileExists(arquivo)) {
                Falhas.push_back(onde + ": nothing written to " + arquivo);
                continue;
            }
            conferir(onde + " (" + arquivo + ")", f.Ler(rtl::ReadFileBytes(arquivo)), f.TitulosSaoCampos ? campos : titulos,
                     campos, mascarados, linhas);
        }
    }

    void conferir(const std::string& onde, const TTabela& t, const std::vector<std::string>& titulos,
                  const std::vector<std::string>& campos, const std::set<std::string>& mascarados, int linhas) {
        if (t.empty() && linhas == 0) return;   // an XML file of no record holds no titles
        if (t.empty() || t.front() != titulos) {
            Falhas.push_back(onde + ": its titles are not the grid's");
            return;
        }
        if (static_cast<int>(t.size()) - 1 != linhas) {
            Falhas.push_back(onde + ": " + std::to_string(t.size() - 1) + " rows, the grid " + std::to_string(linhas));
            return;
        }
        for (size_t l = 1; l < t.size(); ++l) {
            if (t[l].size() != campos.size()) {
                Falhas.push_back(onde + ": row " + std::to_string(l) + " of " + std::to_string(t[l].size()) + " cells");
                return;
            }
            for (size_t c = 0; c < campos.size(); ++c)
                if (mascarados.count(campos[c]) && !SoMascara(t[l][c]))
                    Falhas.push_back(onde + ": row " + std::to_string(l) + " " + campos[c] + " \"" + t[l][c] +
                                     "\", which the grid masks");
        }
    }
};

// Every control of every page of the window: the keys that search, ask or
// open a register pressed in it (a grid's on each visible column), every
// search button clicked.
void PercorrerJanela(teste::TRoteiroJanelas& roteiro, ui::TCustomForm& form) {
    const std::string origem = roteiro.Origem;
    std::vector<ui::TControl*> controles;
    teste::PercorrerPaginas(form, [&](ui::TWinControl& w) {
        controles.assign(1, &w);
        for (int i = 0; i < w.ControlCount(); ++i)
            if (!w.Controls(i)->IsWinControl() && w.Controls(i)->Visible()) controles.push_back(w.Controls(i));
        for (ui::TControl* c : controles) {
            if (!teste::JanelaAberta(form)) return false;
            if (!c->Visible() || !c->Enabled()) continue;
            const std::string onde = form.Name() + "." + c->Name();
            if (dynamic_cast<ui::TButtonControl*>(c) || dynamic_cast<ui::TSpeedButton*>(c)) {
                if (!dynamic_cast<ui::TCheckBox*>(c) && !dynamic_cast<ui::TRadioButton*>(c) && teste::BotaoDePesquisa(*c))
                    roteiro.Passo(origem + " › " + onde, [&] { c->Click(); });
                continue;
            }
            auto* j = dynamic_cast<ui::TWinControl*>(c);
            if (!j || !j->CanFocus() || (j->ControlCount() > 0 && !dynamic_cast<ui::TDBGrid*>(j))) continue;
            auto* grade = dynamic_cast<ui::TDBGrid*>(j);
            for (int col = 0; col < (grade ? grade->Columns().Count() : 1); ++col) {
                if (grade && !grade->Columns()[col]->Visible()) continue;
                const std::string lugar = grade ? onde + "." + grade->Columns()[col]->FieldName() : onde;
                for (ui::TKey k : {ui::VK_F5, ui::VK_F4, ui::VK_F6}) {
                    if (!teste::JanelaAberta(form) || !j->CanFocus()) break;
                    try {
                        j->SetFocus();
                        if (grade) grade->SetSelectedIndex(col);
                    } catch (const std::exception&) {
                        break;
                    }
                    ui::Application().ProcessMessages();
                    roteiro.Passo(origem + " › " + lugar + " F" + std::to_string(k - ui::VK_F1 + 1),
                                  [&] { ui::SendKey(j, k); });
                }
            }
        }
        return teste::JanelaAberta(form);
    });
    roteiro.Origem = origem;
}

}  // namespace

TEST(ExportarRestrito, NoSearchOfTheSaleExportsWhatTheSellersRightsMask) {
    ui::ResetApplication();
    // The shop's database of the previous release, named as the user's own,
    // with a seller whose group opens the sales alone and sees neither the
    // financial history nor the costs.
    const std::string base = db::test::TempFolder() + "/loja-anterior.fdb";
    teste::CriarLojaAnterior(base);
    {
        db::TIBDatabase bd;
        bd.DatabaseName = base;
        db::test::SetTestParams(bd);
        bd.Open();
        const std::string senha = rtl::MD5Hex(rtl::FromUtf8("vende-7", rtl::TEncoding::Windows1252));
        db::test::ExecuteStatements(
            bd, {"insert into GRUPOS (CODIGO, DESCRICAO, VERPCUSTO, VISUALIZAR_HISTORICO_FINANCEIRO) values ('V', 'VENDAS', 0, 0)",
                 "insert into ACESSO (GRUPO, ITEMMENU, NIVEL) values ('V', 'SadasVendas1', 1)",
                 "insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, SITUACAO, DATA_CADASTRO) "
                 "values (30, 'F', 'BETO VENDEDOR', 0, current_date - 30)",
                 "insert into FUNCIONARIOS (CODIGO, MATRICULA, SENHA, USUARIO, MASTER, VENDEDOR) "
                 "values (30, 'VEND', '" + senha + "', 'S', 0, 'S')",
                 "insert into FUNCIONARIO_GRUPO (FUNCIONARIO, GRUPO) values (30, 'V')"});
        bd.Close();
    }
    TConfiguracaoCaminhoBDIni().GravarBaseUsuario(base);
    teste::TRoteiroJanelas roteiro(Pasta());
    auto interacao = std::make_shared<TInteracaoVendedor>(roteiro);
    auto ini = RegistrarQUARVERP();
    teste::IniciarOffscreen(ini, "QUARVERP", interacao);
    roteiro.AposRegistrar = [&](ui::TCustomForm& form) {
        auto* vendas = dynamic_cast<TFormMCadastro*>(&form);
        if (!vendas || form.Name() != "FormVendas") return;
        roteiro.Origem = "SadasVendas1 (nova venda)";
        vendas->BtNovo->Click();
        ui::Application().ProcessMessages();
        PercorrerJanela(roteiro, form);
    };
    ui::Application().Post([&] {
        ui::TCustomForm* principal = ui::Application().MainForm();
        ASSERT_NE(principal, nullptr);
        TMenuPrincipal* menu = TMenuPrincipal::De(*principal);
        ASSERT_NE(menu, nullptr);
        roteiro.Passo("SadasVendas1", [&] { menu->Executar("SadasVendas1"); });
        roteiro.Origem = "(saída)";
        principal->Close();
    });
    EXPECT_EQ(ExecutarSistema(ini), 0);
    roteiro.EscreverListas();
    for (const std::string& f : interacao->Falhas) ADD_FAILURE() << f;
    // The searches of the sale's client and of an item's product were among
    // them, each masking what the seller may not see.
    EXPECT_GE(interacao->Pesquisas, 10) << "the search windows the sale opened";
    for (const char* onde : {"FormVendas.edCliente F5", "FormVendas.GrdDetalhe.PRODUTO F5"}) {
        bool mascarada = false;
        for (const auto& [origem, campos] : interacao->Mascaradas)
            if (origem.find(onde) != std::string::npos && !campos.empty()) mascarada = true;
        EXPECT_TRUE(mascarada) << onde << ": no search masking a column";
    }
    // One value, one mask: a field the seller's rights mask in one search
    // (a person's balance, a product's cost) is masked in every search that
    // shows it.
    std::set<std::string> mascarados;
    for (const auto& [origem, campos] : interacao->Mascaradas) mascarados.insert(campos.begin(), campos.end());
    for (const auto& [origem, campos] : interacao->Mostradas)
        for (const std::string& c : campos)
            if (mascarados.count(c) && !interacao->Mascaradas[origem].count(c))
                ADD_FAILURE() << origem << ": " << c << " shown, masked in another search";
}

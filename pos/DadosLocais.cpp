/*
 * Turns data set rows into insert statements for a local database, guided by column lists that
 * pair each target column with a source field and a conversion. Montar produces two forms of a
 * statement: one with parameters, which is run, and one with the values written in, which goes to
 * the log if the row fails. Writing is off until SetAtivar(true) is called and also needs the
 * database file to exist. The connection opens at the first write and stays open for later ones
 * until the object is destroyed. The writing methods catch standard exceptions and log them, so a
 * caller gets no result that tells success from failure.
 */
#include "pos/DadosLocais.h"

#include "pos/Dados.h"

#include <cstdio>
#include <functional>
#include <iostream>
#include <vector>

#include "common/ConfiguracaoCaminhoBD.h"
#include "common/ContasIntegracao.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "platform/db/DB.h"
#include "platform/db/IBQuery.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "schema/Esquema.h"

namespace quarv::pdv {

using db::TDataSet;
using db::TField;
using db::TIBSQL;
using db::TIBTransaction;

namespace {

// How a column's value is taken from the sale's rows.
enum class TForma {
    Texto,            // text
    Data,             // the date part
    Hora,             // the time part
    Numero,           // a decimal number
    NuloOuInteiro,    // null when null, else the integer
    NuloOuNumero,     // null when null, else the number
    // Null, zero and negative values all become null: 5 is written as 5, but 0 and -1 as null.
    NuloSeNaoPositivo,
    // Unlike NuloOuInteiro, a null field is written as 0.
    Inteiro,          // the field's integer
    // The text enters the statement unquoted and gets no parameter, so it must be a valid SQL
    // expression.
    Fixo,             // written as given in the statement (SQL)
};
// One target column and its source. A null campo stands for the sale number passed to Montar,
// whatever the data set holds; for the other rows campo is a field name, or SQL when forma is
// Fixo.
struct TColuna {
    const char* coluna;
    TForma forma;
    const char* campo;   // field of the data set; for Fixo the SQL
};

// Each field named here must exist in the data set, since it is looked up by name. HORA_FECHAMENTO
// comes from the local database server, so it is the time of this insert and not a value of the
// sale.
const std::vector<TColuna> ColunasVenda = {
    {"NUMERO", TForma::Inteiro, nullptr},      {"DATA", TForma::Data, "DATA"},
    {"HORA_ABERTURA", TForma::Hora, "HORA"},   {"HORA_FECHAMENTO", TForma::Fixo, "LOCALTIMESTAMP"},
    {"CLIENTE", TForma::Inteiro, "CLIENTE"},   {"FUNCIONARIO", TForma::Inteiro, "FUNCIONARIO"},
    {"PRECO", TForma::NuloOuInteiro, "PRECO"}, {"PRAZO", TForma::Inteiro, "PRAZO"},
    {"SUBTOTAL", TForma::Numero, "SUBTOTAL"},  {"PDESCONTO", TForma::Numero, "PDESCONTO"},
    {"VDESCONTO", TForma::Numero, "VDESCONTO"}, {"CREDITOTROCAS", TForma::Numero, "CREDITOTROCAS"},
    {"TIPOCOM", TForma::Texto, "TIPOCOM"},     {"PCOMISSAO", TForma::Numero, "PCOMISSAO"},
    {"VCOMISSAO", TForma::Numero, "VCOMISSAO"}, {"TOTALVCOM", TForma::Numero, "TOTALVCOM"},
    {"TRANSPORTADOR", TForma::NuloOuInteiro, "TRANSPORTADOR"}, {"OBSERVACOES", TForma::Texto, "OBSERVACOES"},
    {"OBS_CUPOM", TForma::Texto, "OBS_CUPOM"}, {"AUTORIZADO", TForma::NuloOuInteiro, "AUTORIZADO"},
    {"NUMCTRLVEND", TForma::NuloSeNaoPositivo, "NUMCTRLVEND"},
};
// Source and target names differ for the product: COD_ITEM is read from PRODUTO. PACOTE and
// PERCPROM are the columns whose null is kept as null.
const std::vector<TColuna> ColunasItem = {
    {"NUMERO", TForma::Inteiro, nullptr},         {"ITEM", TForma::Inteiro, "ITEM"},
    {"COD_ITEM", TForma::Texto, "PRODUTO"},       {"DESCRICAO", TForma::Texto, "DESCRICAO"},
    {"QUANT", TForma::Numero, "QUANT"},           {"UNIDADE", TForma::Texto, "UNIDADE"},
    {"VALORUNIT", TForma::Numero, "VALORUNIT"},   {"VALORTOTAL", TForma::Numero, "VALORTOTAL"},
    {"PDESCONTO", TForma::Numero, "PDESCONTO"},   {"VDESCONTO", TForma::Numero, "VDESCONTO"},
    {"COMISSAO", TForma::Numero, "COMISSAO"},     {"VALOR_COMISSAO", TForma::Numero, "VALOR_COMISSAO"},
    {"PACOTE", TForma::NuloOuInteiro, "PACOTE"},  {"PERCPROM", TForma::NuloOuNumero, "PERCPROM"},
    {"VALORNORMAL", TForma::Numero, "VALORNORMAL"}, {"VALORAUT", TForma::Numero, "VALORAUT"},
    {"VALORORIG", TForma::Numero, "VALORORIG"},   {"CUSTO_MEDIO", TForma::Numero, "CUSTO_MEDIO"},
};
// VALOR_PARCELADO has no source field and is a constant 0 in each row.
const std::vector<TColuna> ColunasAVista = {
    {"NUMERO", TForma::Inteiro, nullptr},
    {"ITEM", TForma::Inteiro, "ITEM"},
    {"TIPO", TForma::Texto, "TIPO"},
    {"VALOR_RECEBIDO", TForma::Numero, "VALOR_RECEBIDO"},
    {"FORMA_PAGAMENTO", TForma::Inteiro, "FORMA_PAGAMENTO"},
    {"TAXA_ADM", TForma::Numero, "TAXA_ADM"},
    {"DIAS_CREDITO", TForma::Inteiro, "DIAS_CREDITO"},
    {"CONTA", TForma::Inteiro, "CONTA"},
    {"RESPONSAVEL", TForma::Inteiro, "RESPONSAVEL"},
    {"VALOR_PARCELADO", TForma::Fixo, "0"},
    {"VALOR_TROCO", TForma::Numero, "VALOR_TROCO"},
};

// Quotes inside the text are doubled, so D'Oeste becomes 'D''Oeste'. This serves the log text
// only; the statements that run take their values as parameters.
std::string Aspas(const std::string& t) { return "'" + rtl::StringReplace(t, "'", "''", rtl::rfReplaceAll) + "'"; }

// "1234.5": "." as separator, no grouping, up to four decimals.
std::string NumeroPonto(double v) {
    // The invariant settings matter because a decimal comma would read as a separator in the value
    // list. 3 gives "3" and 1.23456 gives "1.2346"; the bound parameter keeps the unrounded
    // double.
    std::string s = rtl::FormatFloat("0.####", v, rtl::InvariantFormatSettings());
    return s;
}

// One insert of a row: the statement with parameters, and its text with
// the values written in (the form the log shows).
struct TInsercao {
    std::string sql, literal;
};

// Walks the columns once and collects names, parameters, literal values and pending binds side by
// side, so the three lists keep the same order. With a null q it only builds the texts and touches
// no query.
TInsercao Montar(const char* tabela, const std::vector<TColuna>& colunas, int numero, TDataSet& ds,
                 TIBSQL* q) {
    std::string nomes, params, literais;
    // Binding has to wait until the whole statement is known, as parameters exist only after the
    // SQL text is set. The lambdas capture copies, because the values they use are locals of one
    // loop pass.
    std::vector<std::function<void()>> binds;
    for (const TColuna& c : colunas) {
        if (!nomes.empty()) {
            nomes += ", ";
            params += ", ";
            literais += ", ";
        }
        nomes += c.coluna;
        // Handled before any lookup, because here campo is SQL and FieldByName must not receive
        // it.
        if (c.forma == TForma::Fixo) {
            params += c.campo;
            literais += c.campo;
            continue;
        }
        params += std::string(":") + c.coluna;
        std::string literal;
        const std::string nome = c.coluna;
        // No field is read for this column: it takes the sale number, which ties the item and
        // payment rows to their sale.
        if (!c.campo) {
            literal = std::to_string(numero);
            binds.push_back([q, nome, numero] { q->ParamByName(nome)->SetAsInteger(numero); });
        } else {
            TField* f = ds.FieldByName(c.campo);
            const bool nulo = f->IsNull();
            switch (c.forma) {
            case TForma::Texto: {
                const std::string t = f->AsString();
                literal = Aspas(t);
                binds.push_back([q, nome, t] { q->ParamByName(nome)->SetAsString(t); });
                break;
            }
            case TForma::Data: {
                const rtl::TDateTime d = f->AsDateTime();
                literal = Aspas(rtl::FormatDateTime("dd.mm.yyyy", d));
                binds.push_back([q, nome, d] { q->ParamByName(nome)->SetAsDate(d); });
                break;
            }
            case TForma::Hora: {
                const rtl::TDateTime d = f->AsDateTime();
                literal = Aspas(rtl::FormatDateTime("hh:nn:ss", d));
                binds.push_back([q, nome, d] { q->ParamByName(nome)->SetAsTime(d); });
                break;
            }
            case TForma::Numero:
            case TForma::NuloOuNumero: {
                // Only NuloOuNumero keeps a null. A plain Numero column goes on to AsFloat even
                // when the field is null.
                if (nulo && c.forma == TForma::NuloOuNumero) {
                    literal = "null";
                    binds.push_back([q, nome] { q->ParamByName(nome)->Clear(); });
                } else {
                    const double v = f->AsFloat();
                    literal = NumeroPonto(v);
                    binds.push_back([q, nome, v] { q->ParamByName(nome)->SetAsFloat(v); });
                }
                break;
            }
            case TForma::NuloOuInteiro:
            case TForma::NuloSeNaoPositivo:
            case TForma::Inteiro: {
                // The three integer forms part here. A null AUTORIZADO stays null, a null PRAZO
                // becomes 0, and a NUMCTRLVEND of 0 becomes null because its v is not above zero.
                const int v = nulo ? 0 : f->AsInteger();
                const bool comoNulo = (c.forma == TForma::NuloOuInteiro && nulo) ||
                                      (c.forma == TForma::NuloSeNaoPositivo && v <= 0);
                if (comoNulo) {
                    literal = "null";
                    binds.push_back([q, nome] { q->ParamByName(nome)->Clear(); });
                } else {
                    literal = std::to_string(v);
                    binds.push_back([q, nome, v] { q->ParamByName(nome)->SetAsInteger(v); });
                }
                break;
            }
            // Not reached, since the loop has already moved on for Fixo; the case completes the
            // enum.
            case TForma::Fixo: break;
            }
        }
        literais += literal;
    }
    TInsercao r;
    r.sql = std::string("insert into ") + tabela + " (" + nomes + ") values (" + params + ");";
    r.literal = std::string("insert into ") + tabela + " (" + nomes + ") values (" + literais + ");";
    // The text goes in first, then the binds find their parameters by name.
    if (q) {
        q->SQL().SetText(r.sql);
        for (auto& b : binds) b();
    }
    return r;
}

// The statement with its parameters, named before any value is read (the
// log line of a row that cannot be read).
std::string Comando(const char* tabela, const std::vector<TColuna>& colunas) {
    // Builds the same text as the sql member of Montar's result, so the two must change together.
    // A Fixo column shows its SQL, as in "0" for VALOR_PARCELADO, and the others show ":" and
    // their name.
    std::string nomes, params;
    for (const TColuna& c : colunas) {
        if (!nomes.empty()) {
            nomes += ", ";
            params += ", ";
        }
        nomes += c.coluna;
        params += c.forma == TForma::Fixo ? std::string(c.campo) : std::string(":") + c.coluna;
    }
    return std::string("insert into ") + tabela + " (" + nomes + ") values (" + params + ");";
}

// The credentials come from the "BancoLocal" section of the ini file. A stored password passes
// through DecodificarSenhaArmazenada, while the default one is used as it is.
db::TConexao ParametrosRecuperacao() {
    rtl::TCustomIniFile& ini = GetIniFile2();
    const std::string senha = ini.ReadString("BancoLocal", "Senha", "");
    return ParametrosConexao(ini.ReadString("BancoLocal", "Usuario", TConfiguracaoCaminhoBD::UsuarioPadrao()),
                             senha.empty() ? TConfiguracaoCaminhoBD::SenhaPadrao()
                                           : DecodificarSenhaArmazenada(senha),
                             false);
}

}  // namespace

// Only prepares the connection; Disponivel opens it later. The login prompt is off so that no
// password window interrupts a sale.
TDMDadosLocais::TDMDadosLocais(ui::TComponent* AOwner) : ui::TComponent(AOwner) {
    SetName("DMDadosLocais");
    ConexaoPDV.Name = "ConexaoPDV";
    ConexaoPDV.LoginPrompt = false;
    PrepararConexao(ConexaoPDV);
}

// Static, so that other code can point a connection of its own at the same file with the same
// credentials.
void TDMDadosLocais::PrepararConexao(db::TIBDatabase& bd) {
    bd.DatabaseName = rtl::ToNativePath(ArquivoBanco());
    ParametrosRecuperacao().AplicarParametros(bd);
}

// Errors on closing are dropped, because an exception that leaves a destructor would end the
// program.
TDMDadosLocais::~TDMDadosLocais() {
    try {
        if (ConexaoPDV.Connected()) ConexaoPDV.Close();
    } catch (...) {
    }
}

// Folder and name are joined with no separator between them, so PastaDados has to end with one;
// the same holds for PastaLogs below.
std::string TDMDadosLocais::ArquivoBanco() { return PastaDados() + NomeArquivoBaseLocal(TBaseLocal::Recuperacao); }
std::string TDMDadosLocais::ArquivoLog() { return PastaLogs() + "PDVQUARV.local.log"; }

// Returns false when writing is off or the file is absent, but lets a failed Open throw. Callers
// therefore call it inside their try block, where the failure turns into a log line.
bool TDMDadosLocais::Disponivel() {
    if (!ativar_ || !rtl::FileExists(ArquivoBanco())) return false;
    if (!ConexaoPDV.Connected()) ConexaoPDV.Open();
    return true;
}

void TDMDadosLocais::GravarVenda(int numero, TDataSet& venda, TDataSet& itens, TDataSet& avista) {
    // Holds the statement being worked on, declared outside the try so that the handler can name
    // it. It is still empty if opening the connection fails.
    std::string atual;
    try {
        if (!Disponivel()) return;
        TIBSQL q(&ConexaoPDV);
        TIBTransaction* tr = CriarTransacaoBD(q, &ConexaoPDV);
        db::TTransactionGuard guarda(*tr);
        // The text for the log grows more exact in steps: first the parameter form, then the
        // literal form once all fields could be read. Only then is the query filled and run, so a
        // rejected row is logged with its values.
        auto inserir = [&](const char* tabela, const std::vector<TColuna>& colunas, TDataSet& ds) {
            atual = Comando(tabela, colunas);
            atual = Montar(tabela, colunas, numero, ds, nullptr).literal;
            Montar(tabela, colunas, numero, ds, &q);
            q.ExecQuery();
            q.Close();
        };
        inserir("VENDA", ColunasVenda, venda);
        // Both loops start from the first row and leave the data set at its end, so a caller that
        // needs its position must restore it. An empty set inserts nothing.
        for (itens.First(); !itens.Eof(); itens.Next()) inserir("ITEM", ColunasItem, itens);
        for (avista.First(); !avista.Eof(); avista.Next()) inserir("VENDA_AVISTA", ColunasAVista, avista);
        // Reached only when the header, all items and all payments went in; a failure in any of
        // them skips the commit for the whole sale.
        guarda.Commit();
    } catch (const std::exception& e) {
        GravarLog(atual + " == " + e.what());
    }
}

void TDMDadosLocais::GravarVenda(int numero, db::TIBDatabase& banco, TDataSet& itens) {
    // The same tests as in Disponivel, made early to spare the shared database two queries. The
    // local connection is not opened yet; the other overload does that.
    if (!ativar_ || !rtl::FileExists(ArquivoBanco())) return;
    // The sale's header and cash rows as recorded (with the columns the
    // recording sets: remarks, authorisation, kind, received and change).
    std::string atual = "select * from VENDAS where NUMERO = :NUMERO";
    try {
        // Both queries share one transaction on the shared database, apart from the one that
        // writes to the local file.
        db::TIBTransaction tr(&banco);
        db::TTransactionGuard leitura(tr);
        db::TIBQuery venda(&banco), avista(&banco);
        venda.SetTransaction(&tr);
        avista.SetTransaction(&tr);
        venda.SQL().SetText(atual);
        venda.ParamByName("NUMERO")->SetAsInteger(numero);
        venda.Open();
        // Replaced before the second query runs, so that a failure there is logged with its own
        // statement.
        atual = "select * from VENDA_AVISTA where NUMERO = :NUMERO order by ITEM";
        avista.SQL().SetText(atual);
        avista.ParamByName("NUMERO")->SetAsInteger(numero);
        avista.Open();
        // A sale without its header row is not copied at all, while a sale without cash rows is
        // accepted.
        if (venda.IsEmpty()) throw rtl::Exception(rtl::Format("Venda %d não encontrada", {numero}));
        // This overload catches and logs its own standard exceptions, so the reading transaction
        // is normally committed even when the local copy failed.
        GravarVenda(numero, venda, itens, avista);
        venda.Close();
        avista.Close();
        leitura.Commit();
    } catch (const std::exception& e) {
        GravarLog(atual + " == " + e.what());
    }
}

void TDMDadosLocais::GravarItemRecupera(const std::string& codigoProduto, double quantidade) {
    // Built before the try block so that the handler can log it, even when the connection could
    // not be opened.
    const std::string literal = "insert into RECUPERA (COD_ITEM, QUANTIDADE) values (" + Aspas(codigoProduto) +
                                ", " + NumeroPonto(quantidade) + ");";
    try {
        if (!Disponivel()) return;
        TIBSQL q(&ConexaoPDV);
        TIBTransaction* tr = CriarTransacaoBD(q, &ConexaoPDV);
        q.SQL().SetText("insert into RECUPERA (COD_ITEM, QUANTIDADE) values (:COD_ITEM, :QUANTIDADE);");
        db::TTransactionGuard guarda(*tr);
        q.ParamByName("COD_ITEM")->SetAsString(codigoProduto);
        q.ParamByName("QUANTIDADE")->SetAsFloat(quantidade);
        q.ExecQuery();
        guarda.Commit();
    } catch (const std::exception& e) {
        GravarLog(literal + " == " + e.what());
    }
}

// Empties the whole table, not the codes of one sale. With no rows the delete simply affects none.
void TDMDadosLocais::LimparRecupera() {
    try {
        if (!Disponivel()) return;
        TIBSQL q(&ConexaoPDV);
        TIBTransaction* tr = CriarTransacaoBD(q, &ConexaoPDV);
        q.SQL().SetText("delete from RECUPERA;");
        db::TTransactionGuard guarda(*tr);
        q.ExecQuery();
        guarda.Commit();
    } catch (const std::exception& e) {
        GravarLog(std::string("delete from RECUPERA; == ") + e.what());
    }
}

void TDMDadosLocais::GravarLog(const std::string& msg) {
    // station's clock: the log's line
    const std::string linha = rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", rtl::Now()) + " - " + DobrarQuebras(msg);
    // Append mode creates the file when it is absent, and binary mode writes the "\r\n" unchanged
    // on every platform. The file is opened and closed for each line, so no handle is kept between
    // calls.
    std::FILE* f = std::fopen(ArquivoLog().c_str(), "ab");
    const std::string bytes = linha + "\r\n";   // UTF-8, as the other programs' logs
    // The line goes to standard error when the file cannot be opened or takes only part of the
    // bytes. The test of f comes first, so fwrite never gets a null file.
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::cerr << linha << "\n";
    if (f) std::fclose(f);
}

}  // namespace quarv::pdv

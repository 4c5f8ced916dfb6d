#include "framework/CadastrosBasicos.h"

#include "common/UnitDados.h"
#include "framework/DadosMCadastro.h"
#include "framework/JanelasCadastro.h"
#include "platform/db/IBCustomDataSet.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

#include <sstream>

namespace quarv {

db::TField* AdicionarCampo(db::TDataSet& DataSet, const std::string& Nome, db::TFieldType Tipo, int Tamanho,
                           const std::string& Rotulo, int Tag, bool Obrigatorio) {
    db::TField* f = DataSet.AddField(Nome, Tipo, Tamanho);
    f->SetDisplayLabel(Rotulo);
    f->Tag = Tag;
    f->Required = Obrigatorio;
    return f;
}

std::vector<std::string> AdicionarCamposLista(db::TDataSet& DataSet, const char* Lista) {
    using db::TFieldType;
    std::vector<std::string> escritas;
    std::istringstream in(Lista);
    std::string item;
    while (in >> item) {
        const size_t p = item.find(':');
        const bool lida = item[0] == '=';
        const std::string nome = item.substr(lida ? 1 : 0, p - (lida ? 1 : 0));
        const std::string tipo = item.substr(p + 1);
        TFieldType t = TFieldType::ftInteger;
        int tamanho = 0;
        switch (tipo[0]) {
            case 'i': t = TFieldType::ftInteger; break;
            case 'b': t = TFieldType::ftLargeint; break;
            case 'd': t = TFieldType::ftDate; break;
            case 'h': t = TFieldType::ftTime; break;
            case 't': t = TFieldType::ftDateTime; break;
            case 'n': t = TFieldType::ftBCD; tamanho = std::stoi(tipo.substr(1)); break;
            case 'f': t = TFieldType::ftFloat; break;
            case 's': t = TFieldType::ftString; tamanho = std::stoi(tipo.substr(1)); break;
            case 'c': t = TFieldType::ftFixedChar; tamanho = std::stoi(tipo.substr(1)); break;
            case 'm': t = TFieldType::ftMemo; break;
            case 'x': t = TFieldType::ftBlob; break;
            default: throw rtl::Exception("Tipo de campo desconhecido: " + item);
        }
        DataSet.AddField(nome, t, tamanho);
        if (!lida) escritas.push_back(nome);
    }
    return escritas;
}

std::string JuntarColunas(const std::vector<std::string>& Colunas, const char* Prefixo) {
    std::string r;
    for (const std::string& s : Colunas) r += (r.empty() ? "" : ", ") + std::string(Prefixo) + s;
    return r;
}

db::TField* AdicionarCampoOrigem(db::TDataSet& DataSet, const std::string& Nome, db::TFieldType Tipo, int Tamanho,
                                 const std::string& Rotulo, const std::string& Origem, int Tag, bool Obrigatorio) {
    db::TField* f = AdicionarCampo(DataSet, Nome, Tipo, Tamanho, Rotulo, Tag, Obrigatorio);
    f->Origin = Origem;
    return f;
}

void AtribuirCalculado(db::TField& Campo, const rtl::Variant& Valor) {
    const bool somenteLeitura = Campo.ReadOnly;
    Campo.ReadOnly = false;
    try {
        Campo.SetAsVariant(Valor);
    } catch (...) {
        Campo.ReadOnly = somenteLeitura;
        throw;
    }
    Campo.ReadOnly = somenteLeitura;
}

void AtribuirCalculado(db::TField& Campo, const rtl::Variant& Valor, int& Interno) {
    ++Interno;
    try {
        AtribuirCalculado(Campo, Valor);
    } catch (...) {
        --Interno;
        throw;
    }
    --Interno;
}

namespace {
std::string juntar(const std::vector<std::string>& partes, const std::string& formato, const std::string& separador) {
    std::string r;
    for (const std::string& p : partes) {
        if (!r.empty()) r += separador;
        std::string item = formato;
        for (size_t i; (i = item.find('@')) != std::string::npos;) item.replace(i, 1, p);
        r += item;
    }
    return r;
}
}  // namespace

void DefinirImagens(db::TIBDataSet& DataSet, const std::string& Vinculo) {
    AdicionarCampo(DataSet, "ID", db::TFieldType::ftInteger, 0, "ID", 1);
    AdicionarCampo(DataSet, "IMAGEM", db::TFieldType::ftBlob, 0, "Imagem");
    DataSet.SelectSQL().SetText("select ID, IMAGEM from IMAGEM where ID in (" + Vinculo + ")");
    DefinirSQLAtualizacao(DataSet, "IMAGEM", {"ID", "IMAGEM"}, {"ID"});
}

void DefinirSQLAtualizacao(db::TIBDataSet& DataSet, const std::string& Tabela,
                           const std::vector<std::string>& Colunas, const std::vector<std::string>& Chaves,
                           const std::string& Refresh) {
    DataSet.InsertSQL().SetText("insert into " + Tabela + " (" + juntar(Colunas, "@", ", ") + ") values (" +
                                juntar(Colunas, ":@", ", ") + ")");
    DataSet.ModifySQL().SetText("update " + Tabela + " set " + juntar(Colunas, "@ = :@", ", ") + " where " +
                                juntar(Chaves, "@ = :OLD_@", " and "));
    DataSet.DeleteSQL().SetText("delete from " + Tabela + " where " + juntar(Chaves, "@ = :OLD_@", " and "));
    DataSet.RefreshSQL().SetText(!Refresh.empty() ? Refresh
                                                  : "select " + juntar(Colunas, "@", ", ") + " from " + Tabela +
                                                        " where " + juntar(Chaves, "@ = :@", " and "));
}

void ConsultarLinhas(const std::string& SQL, const std::function<void(db::TIBSQL&)>& Parametros,
                     const std::function<void(db::TIBSQL&)>& Linha, db::TIBDatabase* BancoDados) {
    db::TIBSQL q;
    db::TTransactionGuard guarda(*CriarTransacaoBD(q, BancoDados));
    q.SQL().SetText(SQL);
    if (Parametros) Parametros(q);
    q.ExecQuery();
    while (!q.Eof()) {
        Linha(q);
        q.Next();
    }
    q.Close();
    guarda.Commit();
}

rtl::TStringList ListaDeCodigos(const std::string& SQL, const char* Formato, db::TIBDatabase* BancoDados,
                                const std::function<void(db::TIBSQL&)>& Parametros) {
    rtl::TStringList l;
    l.Add("");
    ConsultarLinhas(
        SQL, [&](db::TIBSQL& q) { if (Parametros) Parametros(q); },
        [&](db::TIBSQL& q) { l.Add(rtl::Format(Formato, {rtl::Trim(q.Fields(0)->AsString()), q.Fields(1)->AsString()})); },
        BancoDados);
    return l;
}

std::unique_ptr<rtl::TStringList> ListarFiltrando(const std::string& SQL, const std::string& Tem,
                                                  const std::string& Filtro, const std::string& Valor,
                                                  db::TIBDatabase* BancoDados) {
    auto itens = std::make_unique<rtl::TStringList>();
    ConsultarLinhas(
        SQL,
        [&](db::TIBSQL& q) {
            q.ParamByName(Tem)->SetAsInteger(Valor.empty() ? 0 : 1);
            q.ParamByName(Filtro)->SetAsString(Valor);
        },
        [&](db::TIBSQL& q) { itens->Add(q.Fields(0)->AsString()); }, BancoDados);
    return itens;
}

int SelecionarContaContabil(TDMCadastro& DM, db::TDataSet& Contas) {
    if (!JanelasCadastroDisponiveis()) return 0;
    if (Contas.FieldCount() == 0) {
        const struct {
            const char* Nome;
            db::TFieldType Tipo;
            int Tamanho;
            const char* Rotulo;
        } campos[] = {{"CODIGO", db::TFieldType::ftInteger, 0, "Código"},
                      {"DATA", db::TFieldType::ftDate, 0, "Data"},
                      {"ANALITICA", db::TFieldType::ftInteger, 0, "Analítica"},
                      {"NATUREZA", db::TFieldType::ftInteger, 0, "Natureza"},
                      {"CLASSIFICACAO", db::TFieldType::ftString, 30, "Classificação"},
                      {"CODIGO_CONTABIL", db::TFieldType::ftInteger, 0, "Código contábil"},
                      {"DESCRICAO", db::TFieldType::ftString, 120, "Descrição"},
                      {"GRAU", db::TFieldType::ftInteger, 0, "Grau"}};
        for (const auto& c : campos) AdicionarCampo(Contas, c.Nome, c.Tipo, c.Tamanho, c.Rotulo);
        // The chosen row is handed back by its code.
        Contas.FieldByName("CODIGO")->Tag = 1;
    }
    TPedidoPesquisa pedido;
    pedido.Tabela = &Contas;
    pedido.SQL =
        "select CODIGO, DATA, ANALITICA, NATUREZA, CLASSIFICACAO, CODIGO_CONTABIL, DESCRICAO, GRAU from CONTAS "
        "where coalesce(CLASSIFICACAO, '') <> ''";
    pedido.CampoInicial = "CLASSIFICACAO";
    pedido.NomeTela = "Contas contábeis";
    std::string resultado = pedido.SQL;
    if (!JanelasCadastro().Pesquisar(DM, pedido, resultado)) return 0;
    int codigo = 0;
    bool achou = false;
    ConsultarLinhas(
        resultado, nullptr,
        [&](db::TIBSQL& q) {
            if (!achou) codigo = q.Fields(0)->AsInteger();
            achou = true;
        },
        DM.FBancoDados);
    return codigo;
}

namespace {
// The two columns of the first row of a select of accounts.
bool lerConta(const char* SQL, const std::function<void(db::TIBSQL&)>& Parametros, rtl::Variant& Primeira,
              rtl::Variant& Segunda, db::TIBDatabase* BancoDados) {
    bool achou = false;
    ConsultarLinhas(
        SQL, Parametros,
        [&](db::TIBSQL& q) {
            if (achou) return;
            achou = true;
            Primeira = q.Fields(0)->AsVariant();
            Segunda = q.Fields(1)->AsVariant();
        },
        BancoDados);
    return achou;
}
}  // namespace

bool ContaPorCodigo(int Codigo, rtl::Variant& Classificacao, rtl::Variant& Descricao,
                    db::TIBDatabase* BancoDados) {
    return lerConta(
        "select CLASSIFICACAO, DESCRICAO from CONTAS where CODIGO = :CODIGO",
        [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(Codigo); }, Classificacao, Descricao, BancoDados);
}

bool ContaPorClassificacao(const std::string& Classificacao, int& Codigo, rtl::Variant& Descricao,
                           db::TIBDatabase* BancoDados) {
    rtl::Variant codigo;
    if (!lerConta("select CODIGO, DESCRICAO from CONTAS where CLASSIFICACAO = :CLASSIFICACAO order by CODIGO",
                  [&](db::TIBSQL& q) { q.ParamByName("CLASSIFICACAO")->SetAsString(Classificacao); }, codigo,
                  Descricao, BancoDados))
        return false;
    Codigo = codigo.AsInteger();
    return true;
}

}  // namespace quarv

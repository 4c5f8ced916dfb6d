#include "ore/PesagemDados.h"

#include <cmath>
#include <set>

#include "common/Funcoes.h"
#include "ore/LacreDados.h"
#include "ore/Parametro.h"
#include "ore/UnitDados.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv::vovozez {

using db::TIBSQL;

bool LocalizarPessoa(db::TIBDatabase& bd, const char* tabela, int codigo, const std::string& nome, int& achado,
            std::string& nomeAchado) {
    auto tr = CriarTransacaoQuarv(bd);
    TIBSQL q(&bd, tr.get());
    const bool cliente = std::string(tabela) == "CLIENTES";
    q.SQL().SetText(std::string("select first 1 PE.CODIGO, PE.NOME_RAZAOSOCIAL from ") + tabela +
                    " X inner join PESSOAS PE on (PE.CODIGO = X.CODIGO)" +
                    (cliente ? " inner join ENDERECOS EN on (EN.ID = PE.ENDERECO) inner join CIDADES CI on "
                               "(CI.CODIGO = EN.CIDADE) where X.SITUACAO <> 'N' and "
                             : " where ") +
                    "PE.SITUACAO = 0 and " +
                    (nome.empty() ? "PE.CODIGO = :CODIGO" : "upper(PE.NOME_RAZAOSOCIAL) like :NOME") +
                    " order by PE.NOME_RAZAOSOCIAL");
    if (nome.empty()) q.ParamByName("CODIGO")->SetAsInteger(codigo);
    else q.ParamByName("NOME")->SetAsString("%" + rtl::UpperCase(rtl::Trim(nome)) + "%");
    q.ExecQuery();
    const bool r = !q.Eof();
    if (r) {
        achado = q.Fields(0)->AsInteger();
        nomeAchado = rtl::Trim(q.Fields(1)->AsString());
    }
    q.Close();
    tr->Commit();
    return r;
}

TDMPesagem::TDMPesagem(db::TIBDatabase* dados, db::TIBDatabase* quarv)
    : dados_(dados ? *dados : BancoDados()), quarv_(quarv ? *quarv : BancoQuarv()) {
    ConfirmarData = [](const std::string& p) { return Confirmar(p, true); };
}

TDMPesagem::~TDMPesagem() {
    if (emEdicao_ && !inserindo_) DesbloquearRegistro(Lote.ID);
}

bool TDMPesagem::NumeracaoManual() { return Parametros().NumeracaoLoteManual(); }

bool TDMPesagem::Abrir(int id) {
    if (!LerEntrada(dados_, id, Lote, slPesado, slPesado)) return false;
    lerLacres();
    return true;
}

void TDMPesagem::lerLacres() {
    Lacres.clear();
    auto tr = CriarTransacaoQuarv(dados_);
    TIBSQL q(&dados_, tr.get());
    q.SQL().SetText(
        "select L.ID, L.NUMERO_LACRE, L.NUMERO_BIG_BAG from ENTRADA_LACRE EL inner join LACRE L on "
        "(L.ID = EL.LACRE_ID) where EL.ENTRADA_ID = :ENTRADA_ID order by EL.LACRE_ID");
    q.ParamByName("ENTRADA_ID")->SetAsInteger(Lote.ID);
    for (q.ExecQuery(); !q.Eof(); q.Next())
        Lacres.push_back({q.Fields(0)->AsInteger(), q.Fields(1)->AsInteger(), q.Fields(2)->AsInteger()});
    q.Close();
    tr->Commit();
}

void TDMPesagem::Novo() {
    Desistir();
    Lote = TLote();
    Lacres.clear();
    Lote.Data = std::floor(DataHoraServidor());
    Lote.Situacao = slPesado;
    if (!NumeracaoManual()) Lote.NumeroLote = static_cast<int>(GenID("GEN_LOTE_NUMERO", 0, &dados_)) + 1;
    Lote.Produto = Parametros().Produto();
    emEdicao_ = inserindo_ = true;
}

void TDMPesagem::Alterar() {
    if (emEdicao_) return;
    TLote atual;
    if (!LerEntrada(dados_, Lote.ID, atual, slPesado, slEstornado)) throw rtl::Exception(MsgEntradaNaoEncontrada);
    if (atual.Situacao != slPesado) throw rtl::Exception(MsgLoteAnalisado);
    Lote = atual;
    VerificarBloqueio(Lote.ID);
    BloquearRegistro(Lote.ID);
    lerLacres();
    emEdicao_ = true;
}

void TDMPesagem::Desistir() {
    if (!emEdicao_) return;
    const bool novo = inserindo_;
    emEdicao_ = inserindo_ = false;
    if (novo) {
        Lote = TLote();
        Lacres.clear();
        return;
    }
    DesbloquearRegistro(Lote.ID);
    Abrir(Lote.ID);
}

void TDMPesagem::SetData(rtl::TDateTime data) {
    const rtl::TDateTime hoje = std::floor(DataHoraServidor());
    if (std::floor(data) < hoje) {
        const std::string pergunta = "Data da pesagem informada é INFERIOR à data atual\r\nData da pesagem: " +
                                     TextoData(data) + "\r\nData atual: " + TextoData(hoje) + "\r\n\r\nConfirma?";
        if (!(ConfirmarData && ConfirmarData(pergunta))) throw rtl::Exception(MsgOperacaoCancelada);
    }
    Lote.Data = std::floor(data);
}

void TDMPesagem::SetCooperado(int codigo) {
    int c = 0;
    std::string nome;
    if (!LocalizarPessoa(quarv_, "COOPERADOS", codigo, "", c, nome))
        throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {"Cooperado", std::to_string(codigo)}));
    Lote.Cooperado = c;
    Lote.NomeCooperado = nome;
}

void TDMPesagem::SetNomeCooperado(const std::string& nome) {
    if (rtl::SameText(rtl::Trim(nome), Lote.NomeCooperado) || rtl::Trim(nome).empty()) return;
    int c = 0;
    std::string achado;
    if (LocalizarPessoa(quarv_, "COOPERADOS", 0, nome, c, achado)) SetCooperado(c);
}

void TDMPesagem::SetDestinatario(int codigo) {
    if (codigo == 0) {
        Lote.Destinatario = 0;
        Lote.NomeDestinatario.clear();
        return;
    }
    int c = 0;
    std::string nome;
    if (!LocalizarPessoa(quarv_, "CLIENTES", codigo, "", c, nome))
        throw rtl::Exception(rtl::Format("%s '%s' não cadastrado", {"Destinatário", std::to_string(codigo)}));
    Lote.Destinatario = c;
    Lote.NomeDestinatario = nome;
}

void TDMPesagem::SetNomeDestinatario(const std::string& nome) {
    if (rtl::SameText(rtl::Trim(nome), Lote.NomeDestinatario) || rtl::Trim(nome).empty()) return;
    int c = 0;
    std::string achado;
    if (LocalizarPessoa(quarv_, "CLIENTES", 0, nome, c, achado)) SetDestinatario(c);
}

void TDMPesagem::SetProduto(const std::string& codigo) { Lote.Produto = rtl::Trim(codigo); }

std::string TDMPesagem::DescricaoProduto() {
    if (Lote.Produto.empty()) return "";
    auto tr = CriarTransacaoQuarv(quarv_);
    TIBSQL q(&quarv_, tr.get());
    q.SQL().SetText("select DESCRICAO from PRODUTOS where CODIGO = :CODIGO");
    q.ParamByName("CODIGO")->SetAsString(Lote.Produto);
    q.ExecQuery();
    std::string r = q.Eof() ? "" : rtl::Trim(q.Fields(0)->AsString());
    q.Close();
    tr->Commit();
    return r;
}

void TDMPesagem::Gravar() {
    if (!emEdicao_) return;
    const bool manual = NumeracaoManual();
    auto exigir = [](bool ok, const char* campo) {
        if (!ok) throw rtl::Exception(std::string("Informe o valor do campo '") + campo + "'");
    };
    if (manual || !inserindo_) exigir(Lote.NumeroLote > 0, "Lote");
    exigir(Lote.Data != 0, "Data");
    exigir(Lote.Cooperado > 0, "Cooperado");
    exigir(!Lote.Produto.empty(), "Produto");
    exigir(Lote.PesoUmido > 0, "Peso Úmido");
    auto tr = CriarTransacaoQuarv(dados_);
    tr->StartTransaction();
    try {
        TIBSQL q(&dados_, tr.get());
        if (inserindo_) {
            Lote.ID = static_cast<int>(GenID("GEN_ENTRADA_ID", 1, &dados_));
            if (!manual) Lote.NumeroLote = static_cast<int>(GenID("GEN_LOTE_NUMERO", 1, &dados_));
            q.SQL().SetText(
                "insert into ENTRADA (ID, NUMERO_LOTE, SITUACAO, DATA, COOPERADO, NOME_COOPERADO, PRODUTO, PESO_UMIDO, "
                "DESTINATARIO, NOME_DESTINATARIO) values (:ID, :NUMERO_LOTE, 0, :DATA, :COOPERADO, :NOME_COOPERADO, "
                ":PRODUTO, :PESO_UMIDO, :DESTINATARIO, :NOME_DESTINATARIO)");
        } else {
            q.SQL().SetText(
                "update ENTRADA set NUMERO_LOTE = :NUMERO_LOTE, DATA = :DATA, COOPERADO = :COOPERADO, NOME_COOPERADO = "
                ":NOME_COOPERADO, PRODUTO = :PRODUTO, PESO_UMIDO = :PESO_UMIDO, DESTINATARIO = :DESTINATARIO, "
                "NOME_DESTINATARIO = :NOME_DESTINATARIO where ID = :ID and SITUACAO = 0");
        }
        q.ParamByName("ID")->SetAsInteger(Lote.ID);
        q.ParamByName("NUMERO_LOTE")->SetAsInteger(Lote.NumeroLote);
        q.ParamByName("DATA")->SetAsDateTime(Lote.Data);
        q.ParamByName("COOPERADO")->SetAsInteger(Lote.Cooperado);
        q.ParamByName("NOME_COOPERADO")->SetAsString(Lote.NomeCooperado);
        q.ParamByName("PRODUTO")->SetAsString(Lote.Produto);
        q.ParamByName("PESO_UMIDO")->SetAsFloat(Lote.PesoUmido);
        if (Lote.Destinatario) q.ParamByName("DESTINATARIO")->SetAsInteger(Lote.Destinatario);
        else q.ParamByName("DESTINATARIO")->Clear();
        q.ParamByName("NOME_DESTINATARIO")->SetAsString(Lote.NomeDestinatario);
        q.ExecQuery();
        if (q.RowsAffected() != 1) throw rtl::Exception(MsgLoteAnalisado);
        // The seals: the ones no longer listed go with their links.
        std::set<int> mantidos;
        for (const TLacre& l : Lacres)
            if (l.Id) mantidos.insert(l.Id);
        std::vector<int> removidos;
        q.SQL().SetText("select LACRE_ID from ENTRADA_LACRE where ENTRADA_ID = :ENTRADA_ID");
        q.ParamByName("ENTRADA_ID")->SetAsInteger(Lote.ID);
        for (q.ExecQuery(); !q.Eof(); q.Next())
            if (!mantidos.count(q.Fields(0)->AsInteger())) removidos.push_back(q.Fields(0)->AsInteger());
        q.Close();
        for (int id : removidos) {
            q.SQL().SetText("delete from ENTRADA_LACRE where ENTRADA_ID = :ENTRADA_ID and LACRE_ID = :LACRE_ID");
            q.ParamByName("ENTRADA_ID")->SetAsInteger(Lote.ID);
            q.ParamByName("LACRE_ID")->SetAsInteger(id);
            q.ExecQuery();
            q.SQL().SetText("delete from LACRE where ID = :ID");
            q.ParamByName("ID")->SetAsInteger(id);
            q.ExecQuery();
        }
        for (TLacre& l : Lacres) {
            const bool novo = l.Id == 0;
            if (novo) l.Id = static_cast<int>(GenID("GEN_LACRE_ID", 1, &dados_));
            q.SQL().SetText("update or insert into LACRE (ID, NUMERO_BIG_BAG, NUMERO_LACRE) values (:ID, "
                            ":NUMERO_BIG_BAG, :NUMERO_LACRE) matching (ID)");
            q.ParamByName("ID")->SetAsInteger(l.Id);
            q.ParamByName("NUMERO_BIG_BAG")->SetAsInteger(l.NumeroBigBag);
            q.ParamByName("NUMERO_LACRE")->SetAsInteger(l.NumeroLacre);
            q.ExecQuery();
            if (novo) {
                q.SQL().SetText("insert into ENTRADA_LACRE (ENTRADA_ID, LACRE_ID) values (:ENTRADA_ID, :LACRE_ID)");
                q.ParamByName("ENTRADA_ID")->SetAsInteger(Lote.ID);
                q.ParamByName("LACRE_ID")->SetAsInteger(l.Id);
                q.ExecQuery();
            }
        }
        tr->Commit();
    } catch (...) {
        if (tr->InTransaction()) tr->Rollback();
        if (inserindo_) {
            // Nothing of the new lot stays; its seals are new again.
            Lote.ID = 0;
            for (TLacre& l : Lacres) l.Id = 0;
        }
        throw;
    }
    GravarLogEntrada(quarv_, Lote.ID, inserindo_ ? 'I' : 'A', CodigoUsuario);
    if (!inserindo_) DesbloquearRegistro(Lote.ID);
    emEdicao_ = inserindo_ = false;
    Abrir(Lote.ID);
}

void TDMPesagem::Excluir() {
    if (Lote.ID <= 0) return;
    TLote atual;
    if (!LerEntrada(dados_, Lote.ID, atual, slPesado, slEstornado)) throw rtl::Exception(MsgEntradaNaoEncontrada);
    if (atual.Situacao != slPesado) throw rtl::Exception(MsgLoteAnalisado);
    VerificarBloqueio(Lote.ID);
    auto tr = CriarTransacaoQuarv(dados_);
    tr->StartTransaction();
    try {
        TIBSQL q(&dados_, tr.get());
        // Its seals go in the same save.
        q.SQL().SetText(
            "delete from LACRE where ID in (select LACRE_ID from ENTRADA_LACRE where ENTRADA_ID = :ENTRADA_ID)");
        q.ParamByName("ENTRADA_ID")->SetAsInteger(Lote.ID);
        q.ExecQuery();
        q.SQL().SetText("delete from ENTRADA_LACRE where ENTRADA_ID = :ENTRADA_ID");
        q.ParamByName("ENTRADA_ID")->SetAsInteger(Lote.ID);
        q.ExecQuery();
        q.SQL().SetText("delete from ENTRADA where ID = :ID and SITUACAO = 0");
        q.ParamByName("ID")->SetAsInteger(Lote.ID);
        q.ExecQuery();
        tr->Commit();
    } catch (...) {
        if (tr->InTransaction()) tr->Rollback();
        throw;
    }
    GravarLogEntrada(quarv_, Lote.ID, 'E', CodigoUsuario);
    Lote = TLote();
    Lacres.clear();
}

}  // namespace quarv::vovozez

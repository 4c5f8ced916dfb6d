#include "common/ErrosFirebird.h"

#include <cstdlib>
#include <vector>

#include "common/TransacaoPropria.h"
#include "common/UnitDados.h"
#include "platform/db/IBError.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"

namespace quarv {

namespace {

bool Contem(std::string_view texto, std::string_view parte) { return texto.find(parte) != std::string_view::npos; }

// The server's message split into its lines (CR LF, LF or CR).
std::vector<std::string> Linhas(std::string_view texto) {
    std::vector<std::string> linhas;
    std::string atual;
    for (size_t i = 0; i < texto.size(); ++i) {
        char c = texto[i];
        if (c == '\r' || c == '\n') {
            linhas.push_back(atual);
            atual.clear();
            if (c == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n') ++i;
        } else {
            atual += c;
        }
    }
    if (!atual.empty()) linhas.push_back(atual);
    return linhas;
}

// The kind ("PRIMARY KEY", "UNIQUE") of the constraint the server's message
// names ('constraint "PK_VENDAS"'), asked of the main connection; empty when
// it cannot be asked (no connection, the connection lost).
std::string TipoDaRestricao(std::string_view mensagem) {
    const std::string_view marca = "constraint \"";
    size_t i = mensagem.find(marca);
    if (i == std::string_view::npos) return {};
    i += marca.size();
    const size_t f = mensagem.find('"', i);
    if (f == std::string_view::npos) return {};
    const std::string nome(mensagem.substr(i, f - i));
    db::TIBDatabase* bd = GetBancoDados();
    if (!bd || !bd->Connected()) return {};
    try {
        return NaTransacaoPropria(bd, [&nome](db::TIBSQL& q) {
            q.SQL().SetText(
                "select RDB$CONSTRAINT_TYPE from RDB$RELATION_CONSTRAINTS where RDB$CONSTRAINT_NAME = :NOME");
            q.ParamByName("NOME")->SetAsString(nome);
            q.ExecQuery();
            return q.Eof() ? std::string() : rtl::Trim(q.Fields(0)->AsString());
        });
    } catch (const std::exception&) {
        // The explanation is left out; the server's message is shown below it.
        return {};
    }
}

std::string PorCodigoFirebird(int32_t codigo, std::string_view mensagem) {
    switch (codigo) {
    case db::isc::io_error:
        return "Erro de E/S. O arquivo não existe ou você não tem permissões para acessá-lo.";
    case db::isc::lock_conflict:
        return "Registro bloqueado para alteração por outro usuário.";
    case db::isc::unavailable:
        return "O servidor Firebird parece não estar em execução";
    case db::isc::foreign_key: {
        std::string s = "*** VIOLAÇÃO DE INTEGRIDADE REFERENCIAL ***\r\r";
        if (Contem(mensagem, "target does not exist"))
            s += "Registro não encontrado.\r\nEm caso de dúvida contate o administrador do sistema.";
        else if (Contem(mensagem, "references are present for the record"))
            s += "Este registro não pode ser apagado pois outros registros dependem dele.\r\n"
                 "Se você deseja realmente apagar esse registro, exclua os registros associados a ele.\r\n"
                 "Em caso de dúvida contate o administrador do sistema.";
        return s;
    }
    case db::isc::login:
        return "Nome de usuário ou senha inválidos.";
    case db::isc::except: {
        std::string s = "*** EXCEÇÃO GERADA ***\r\r";
        std::vector<std::string> linhas = Linhas(mensagem);
        if (linhas.size() >= 3) s += linhas[2];
        return s;
    }
    case db::isc::conn_lost:
        return "A conexão com o banco de dados foi perdida";
    case db::isc::unique_key_violation: {
        const char* primaria = "*** VIOLAÇÃO DE CHAVE PRIMÁRIA ***\r\rRegistro duplicado.";
        const char* unica = "Campo com informação já existente";
        if (Contem(mensagem, "primary key")) return primaria;
        if (Contem(mensagem, "unique key")) return unica;
        // The server writes one text for both kinds ("violation of PRIMARY
        // or UNIQUE KEY constraint ..."): the constraint it names tells which.
        if (Contem(mensagem, "PRIMARY or UNIQUE KEY constraint")) {
            const std::string tipo = TipoDaRestricao(mensagem);
            if (tipo == "PRIMARY KEY") return primaria;
            if (tipo == "UNIQUE") return unica;
        }
        return {};
    }
    case db::isc::network_error:
        return "Não foi possível conectar-se ao servidor de banco de dados.\rVerifique a configuração da rede.";
    // A connection that worked and died under the operation (the server
    // stopped, the network dropped it, the database shut down): no right of
    // the user's is missing, as the SQL code's text (-902) would say.
    case db::isc::net_read_err:
    case db::isc::net_write_err:
    case db::isc::lost_db_connection:
    case db::isc::att_shutdown:
    case db::isc::shutdown:
        return db::ConnectionLostText();
    default:
        return {};
    }
}

std::string PorCodigoSQL(int codigo) {
    switch (std::abs(codigo)) {
    case 13:
        return "(Teste do IB Erros) internal gds software consistency check (%s)";
    case 227:
        return "(Teste do IB Erros) internal gds software consistency check (invalid RDB$CONSTRAINT_TYPE)";
    case 551:
        return "Você não tem permissão para esta Operação.\r\n Contate o Administrador";
    case 625:
        return "Erro de Validação de Coluna";
    case 832:
        return "Este registro não pode ser excluído porque existem outros que dependem dele e que não foram "
               "excluídos";
    case 902:
        return "Você não tem Acesso ao Banco de Dados.\r\nErro Interno, contate o Administrador";
    case 904:
        return "Banco de dados indisponível.";
    case 913:
        return "Transação será revertida. Registro em uso na rede";
    case 10256:
        return "Erro no arquivo de dados";
    case 12203:
        return "Base de Dados está fora do ar. Favor entrar em contato com o responsável pela rede na "
               "localidade selecionada ou tente mais tarde.";
    default:
        return {};
    }
}

bool ComecaCom(std::string_view texto, std::string_view inicio) { return texto.substr(0, inicio.size()) == inicio; }

std::string SemBrancosNasPontas(std::string_view texto) {
    const size_t i = texto.find_first_not_of(" \t\r\n");
    if (i == std::string_view::npos) return {};
    const size_t f = texto.find_last_not_of(" \t\r\n");
    return std::string(texto.substr(i, f - i + 1));
}

}  // namespace

const std::vector<TRecusaBanco>& RecusasDoBanco() {
    static const std::vector<TRecusaBanco> recusas = {
        {"E_MOVIMENTO_FECHADO", "Movimento do dia já está fechado!"},
        {"E_ESTOQUE", "Erro de estoque"},
        {"E_RELOGIO_ESTACAO", "O relógio desta estação está a mais de 30 minutos do relógio do servidor"},
        {"E_DATA_DE_DINHEIRO", "Data fora das datas aceitas (de 01/01/1900 a 31/12/2099)"},
        {"E_RENEGOCIACAO_RECEBIDA",
         "Renegociação com recebimentos lançados não pode ser excluída. Exclua os recebimentos antes."},
        {"E_VENDA_SEM_PRAZO", "A venda não tem prazo"},
    };
    return recusas;
}

std::optional<std::string> RecusaDoBanco(const db::EIBError& erro) {
    if (!erro.HasCode(db::isc::except) && erro.IBErrorCode() != db::isc::except) return std::nullopt;
    // The server's lines: "exception N", the exception's name, its text (the
    // one the statement gave, else the declared one), then where it was
    // raised ("At procedure ...", "At trigger ...").
    const std::vector<std::string>& linhas = erro.MessageLines();
    for (size_t i = 0; i < linhas.size(); ++i) {
        const std::string nome = SemBrancosNasPontas(linhas[i]);
        for (const TRecusaBanco& r : RecusasDoBanco()) {
            if (nome != r.Excecao) continue;
            std::string texto;
            for (size_t j = i + 1; j < linhas.size() && !ComecaCom(SemBrancosNasPontas(linhas[j]), "At "); ++j) {
                if (!texto.empty()) texto += "\r\n";
                texto += linhas[j];
            }
            texto = SemBrancosNasPontas(texto);
            return texto.empty() ? std::string(r.Mensagem) : texto;
        }
    }
    return std::nullopt;
}

std::string TextoLogErro(const std::exception& erro) {
    std::string texto;
    if (const auto* ib = dynamic_cast<const db::EIBError*>(&erro)) {
        if (std::optional<std::string> recusa = RecusaDoBanco(*ib)) texto = *recusa;
    }
    if (texto.empty()) texto = erro.what();
    texto = rtl::StringReplace(texto, "\r\n", " / ", rtl::rfReplaceAll);
    texto = rtl::StringReplace(texto, "\n", " / ", rtl::rfReplaceAll);
    return rtl::StringReplace(texto, "\r", " / ", rtl::rfReplaceAll);
}

std::string ExplicacaoErroFirebird(int32_t codigoFirebird, int codigoSQL, std::string_view mensagem) {
    std::string s = PorCodigoFirebird(codigoFirebird, mensagem);
    return s.empty() ? PorCodigoSQL(codigoSQL) : s;
}

std::string TextoErroFirebird(int32_t codigoFirebird, int codigoSQL, std::string_view mensagem,
                              std::string_view complemento) {
    std::string explicacao = ExplicacaoErroFirebird(codigoFirebird, codigoSQL, mensagem);
    if (!complemento.empty()) explicacao += "\r" + std::string(complemento);
    // Built by concatenation: the explanation may itself hold "%s".
    return explicacao + "\r\rCódigo de Erro Firebird: " + rtl::IntToStr(codigoFirebird) +
           "\rCódigo de Erro SQL: " + rtl::IntToStr(codigoSQL) + "\r\rMensagem original: \r" +
           std::string(mensagem);
}

std::string TextoErroFirebird(const db::EIBError& erro, std::string_view complemento) {
    if (std::optional<std::string> recusa = RecusaDoBanco(erro)) return *recusa;
    // The server's own message (the error's text leads a lost connection's
    // with the explanation, which the box gives above it).
    std::string original;
    for (const std::string& l : erro.MessageLines()) original += (original.empty() ? "" : "\n") + l;
    // A connection that broke is told so, whatever code leads the server's
    // list (the network's, "Unable to complete network request").
    int32_t codigo = erro.IBErrorCode();
    for (int32_t c : {db::isc::net_write_err, db::isc::net_read_err, db::isc::lost_db_connection})
        if (erro.HasCode(c)) codigo = c;
    return TextoErroFirebird(codigo, erro.SQLCode(), original, complemento);
}

void MostrarErroFirebird(const db::EIBError& erro, std::string_view complemento) {
    try {
        if (std::optional<std::string> recusa = RecusaDoBanco(erro))
            ui::MessageDlg(*recusa, ui::mtError, ui::mbOK);
        else
            ui::MessageBox("Firebird", TextoErroFirebird(erro, complemento), ui::mtError, ui::mbOK);
    } catch (const rtl::Exception&) {
        // The box is the last word on the error: nothing may escape it.
    }
}

}  // namespace quarv

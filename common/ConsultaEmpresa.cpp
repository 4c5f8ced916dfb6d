/*
 * Looks a company up by its number at up to two services and moves the answer into dataset fields.
 * ConsultarDadosCNPJ fills a plain record and touches no field, so a caller copies the values only
 * after it has returned true, through the two helpers below it.
 */
#include "common/ConsultaEmpresa.h"

#include "common/Funcoes.h"
#include "common/UnitDados.h"
#include "platform/db/DB.h"
#include "platform/net/ConsultaCNPJ.h"
#include "platform/rtl/Format.h"

namespace quarv {

bool ConsultarDadosCNPJ(net::TConsultaCNPJ& Info, const std::string& Digitos, net::TDadosCNPJ& Dados) {
    Info.Provedor = net::cwsCNPJWS;
    const auto naoEncontrado = [&] {
        return rtl::Exception(
            rtl::Format("CNPJ %s não encontrado pelo serviço de consulta de CNPJ", {FormatarCPFCNPJ(Digitos)}));
    };
    bool achou = false;
    try {
        achou = Info.Consultar(Digitos, Dados);
    } catch (const rtl::Exception&) {
        // Only an exception leads here; a first service that answers "not known" is believed.
        // Dados starts afresh so that nothing filled in before the failure mixes with the second
        // answer.
        Info.Provedor = net::cwsReceitaWS;
        Dados = net::TDadosCNPJ();
        achou = Info.Consultar(Digitos, Dados);
    }
    if (!achou) throw naoEncontrado();
    const std::string aviso = rtl::Format(
        "ATENÇÃO!\r\n\r\nOs dados retornados pela consulta do CNPJ são fornecidos por terceiros e podem não estar "
        "atualizados com a Receita Federal do Brasil.\r\n\r\nEste recurso tem por finalidade apenas auxiliar no "
        "cadastro da empresa, A TERALIM RUDAZIZA NÃO SE RESPONSABILIZA POR INFORMAÇÕES INCORRETAS QUE VENHA A "
        "RECEBER DO SERVIÇO.\r\n\r\nData da última atualização informada: %s\r\n\r\nDeseja continuar?",
        {rtl::DateToStr(Dados.UltimaAtualizacao)});
    return Confirmar(aviso, true);
}

void AtribuirTelefoneConsulta(db::TField& Telefone, const std::string& Fone) {
    if (Fone.size() > 11) {
        Telefone.EditMask.clear();
    } else {
        std::string mascara;
        MascaraTelefone(Telefone.DataSet(), Fone, mascara);
        Telefone.EditMask = mascara;
    }
    Telefone.SetAsString(Fone);
}

void AtribuirSeInformado(db::TField& Campo, const std::string& Valor) {
    // A value of blanks alone counts as left out; any other goes in untrimmed.
    if (!rtl::Trim(Valor).empty()) Campo.SetAsString(Valor);
}

}  // namespace quarv

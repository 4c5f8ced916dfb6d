#include "payments/boleto/banks/REZoBancoUniprime.h"

#include "payments/boleto/banks/REZoBancoComum.h"

namespace quarv::boleto {

namespace {

const TCodigoTexto kMotivos106[] = {{1, "01-Código do Banco inválido"},
                                    {31, "31-Concessão de desconto já existente ( Desconto anterior )"},
                                    {85, "85-Título com Pagamento Vinculado."},
                                    {88, "88-E-mail Sacado não lido no prazo 5 dias"}};
const TCodigoTexto kMotivos118[] = {{0, "00-Baixado conforme instrucoes na agencia"},
                                    {14, "14-Titulo protestado"},
                                    {15, "15-Titulo excluido"},
                                    {16, "16-Titulo baixado pelo banco por decurso de prazo"},
                                    {20, "20-Titulo baixado e transferido para desconto"}};
const TCodigoTexto kMotivos120[] = {{0, "00-Ocorrencia aceita"}, {10, "10=Baixa comandada pelo cliente"}};
const TCodigoTexto kMotivos126[] = {{4, "04-Codigo de ocorrencia nao permitido para a carteira"},
                                    {7, "07-Agencia\\Conta\\Digito invalidos"},
                                    {8, "08-Nosso numero invalido"},
                                    {10, "10-Carteira invalida"},
                                    {15, "15-Carteira\\Agencia\\Conta\\NossoNumero invalidos"},
                                    {40, "40-Titulo com ordem de protesto emitido"},
                                    {42, "42-Codigo para baixa/devolucao invalido"},
                                    {60, "60-Movimento para titulo nao cadastrado"},
                                    {77, "70-Transferencia para desconto nao permitido para a carteira"},
                                    {85, "85-Titulo com pagamento vinculado"}};
const TCodigoTexto kMotivos137[] = {{2, "02-Código do registro detalhe inválido"},
                                    {28, "28-Código de desconto inválido"},
                                    {31, "31-Concessão de desconto - Já existe desconto anterior"},
                                    {36, "36-Concessão abatimento - Já existe abatimento anterior"},
                                    {94, "94-Título Penhorado – Instrução Não Liberada pela Agência"}};
const TCodigoTexto kMotivos173[] = {{2, "02-Tarifa de permanência título cadastrado"},
                                    {8, "08-Custas de protesto"},
                                    {13, "13-Tarifa titulo pago no Uniprime"},
                                    {85, "85-Sem uso"},
                                    {100, "100-Arquivo Retorno Antecipado"},
                                    {107, "107-Extrato de protesto"},
                                    {110, "110-Tarifa reg/pagto Uniprime"}};
const TCodigoTexto kMotivos174[] = {{81, "81-Tentativas esgotadas, baixado"},
                                    {82, "82-Tentativas esgotadas, pendente"},
                                    {83, "83-Cancelado pelo Sacado e Mantido Pendente, conforme negociação"},
                                    {84, "84-Cancelado pelo sacado e baixado, conforme negociação"}};
const TCodigoTexto kMotivos192[] = {{48, "48-CEP invalido"}};
const TCodigoTexto kMotivos205[] = {
    {0, "00-Titulo pago com dinheiro"}, {15, "15-Titulo pago com cheque"}, {42, "42-Rateio nao efetuado"}};
const TCodigoTexto kMotivos206[] = {{0, "00-Pago com dinheiro"}, {15, "15-Pago com cheque"}};
const TCodigoTexto kMotivos217[] = {{78, "78-Sacado alega que faturamento e indevido"},
                                    {116, "116-Sacado aceita/reconhece o faturamento"}};
const TCodigoTexto kMotivos246[] = {{0, "00-Ocorrencia aceita"},
                                    {1, "01-Codigo de banco inválido"},
                                    {67, "67-Débito automático agendado"},
                                    {89, "89-Email sacado nao enviado - Titulo com debito automatico"}};
const TCodigoTexto kMotivos247[] = {{3, "03-Codigo da Ocorrencia Invalida"},
                                    {7, "Agencia\\Conta\\Digito invalido"},
                                    {13, "Idetificacao da emissao do boleto invalida"},
                                    {45, "Nome cedente nao informado"},
                                    {74, "Debito nao agendado - Conforme seu pedido titulo nao registrado"}};

const TMotivosOcorrencia kMotivos[] = {
    {106, 106, kMotivos106}, {118, 118, kMotivos118}, {120, 120, kMotivos120}, {126, 126, kMotivos126},
    {137, 137, kMotivos137}, {173, 173, kMotivos173}, {174, 174, kMotivos174}, {192, 192, kMotivos192},
    {205, 205, kMotivos205}, {206, 207, kMotivos206}, {217, 217, kMotivos217}, {246, 246, kMotivos246},
    {247, 247, kMotivos247}};

// The rows Banco do Nordeste words otherwise.
struct TMotivoNordeste {
    TREZoTipoOcorrencia tipo;
    int codigo;
    const char* texto;
};
const TMotivoNordeste kMotivosNordeste[] = {
    {126, 42, "42-Codigo para baixa/devolucao via Telebradesco invalido"},
    {137, 28, "28-Código de desconto via Telebradesco inválido"},
    {173, 13, "13-Tarifa titulo pago no Bradesco"},
    {173, 110, "110-Tarifa reg/pagto Bradesco Expresso"}};

}  // namespace

std::string TextoMotivoUniprime(TREZoTipoOcorrencia tipo, int codigo, bool termosNordeste) {
    if (termosNordeste)
        for (const auto& m : kMotivosNordeste)
            if (m.tipo == tipo && m.codigo == codigo) return m.texto;
    const char* t = BuscarMotivo(kMotivos, tipo, codigo);
    return t ? t : ZN(codigo, 2) + " - Outros Motivos";
}

}  // namespace quarv::boleto

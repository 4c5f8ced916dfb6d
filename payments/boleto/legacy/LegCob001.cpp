#include "payments/boleto/legacy/LegCob001.h"

namespace quarv::legado {

using unidade::TCodigoTextoLeg;

namespace {

const TCodigoTextoLeg kOcorrencias400[] = {
    {2, "02-Confirmação de Entrada de Título"},
    {3, "03-Comando recusado"},
    {5, "05-Liquidado sem registro"},
    {6, "06-Liquidação Normal"},
    {7, "07-Liquidação por Conta"},
    {8, "08-Liquidação por Saldo"},
    {9, "09-Baixa de Título"},
    {10, "10-Baixa Solicitada"},
    {11, "11-Titulos em Ser"},
    {12, "12-Abatimento Concedido"},
    {13, "13-Abatimento Cancelado"},
    {14, "14-Alteração de Vencimento do Titulo"},
    {15, "15-Liquidação em Cartório"},
    {19, "19-Confirmação de recebimento de instruções para protesto"},
    {20, "20-Débito em Conta"},
    {21, "21-Alteração do Nome do Sacado"},
    {22, "22-Alteração do Endereço do Sacado"},
    {23, "23-Indicação de encaminhamento a cartório"},
    {24, "24-Sustar Protesto"},
    {25, "25-Dispensar Juros"},
    {28, "28-Manutenção de titulo vencido"},
    {72, "72-Alteração de tipo de cobrança"},
    {96, "96-Despesas de Protesto"},
    {97, "97-Despesas de Sustação de Protesto"},
    {98, "98-Débito de Custas Antecipadas"},
};

// Each text begins with its code (22 without the dash, as the bank writes it).
const TCodigoTextoLeg kRejeicoes400[] = {
    {1, "01-Identificação inválida"},
    {2, "02-Variação da carteira inválida"},
    {3, "03-Valor dos juros por um dia inválido"},
    {4, "04-Valor do desconto inválido"},
    {5, "05-Espécie de título inválida para carteira"},
    {6, "06-Espécie de valor variável inválido"},
    {7, "07-Prefixo da agência usuária inválido"},
    {8, "08-Valor do título/apólice inválido"},
    {9, "09-Data de vencimento inválida"},
    {10, "10-Fora do prazo"},
    {11, "11-Inexistência de margem para desconto"},
    {12, "12-O Banco não tem agência na praça do sacado"},
    {13, "13-Razões cadastrais"},
    {14, "14-Sacado interligado com o sacador"},
    {15, "15-Título sacado contra orgão do Poder Público"},
    {16, "16-Título preenchido de forma irregular"},
    {17, "17-Título rasurado"},
    {18, "18-Endereço do sacado não localizado ou incompleto"},
    {19, "19-Código do cedente inválido"},
    {20, "20-Nome/endereco do cliente não informado /ECT/"},
    {21, "21-Carteira inválida"},
    {22, "22Quantidade de valor variável inválida"},
    {23, "23-Faixa nosso número excedida"},
    {24, "24-Valor do abatimento inválido"},
    {25, "25-Novo número do título dado pelo cedente inválido"},
    {26, "26-Valor do IOF de seguro inválido"},
    {27, "27-Nome do sacado/cedente inválido ou não informado"},
    {28, "28-Data do novo vencimento inválida"},
    {29, "29-Endereco não informado"},
    {30, "30-Registro de título já liquidado"},
    {31, "31-Numero do bordero inválido"},
    {32, "32-Nome da pessoa autorizada inválido"},
    {33, "33-Nosso número já existente"},
    {34, "34-Numero da prestação do contrato inválido"},
    {35, "35-Percentual de desconto inválido"},
    {36, "36-Dias para fichamento de protesto inválido"},
    {37, "37-Data de emissão do título inválida"},
    {38, "38-Data do vencimento anterior a data da emissão do título"},
    {39, "39-Comando de alteração indevido para a carteira"},
    {40, "40-Tipo de moeda inválido"},
    {41, "41-Abatimento não permitido"},
    {42, "42-CEP do sacado inválido /ECT/"},
    {43, "43-Codigo de unidade variavel incompativel com a data emissão do título"},
    {44, "44-Dados para debito ao sacado inválidos"},
    {45, "45-Carteira"},
    {46, "46-Convenio encerrado"},
    {47, "47-Título tem valor diverso do informado"},
    {48, "48-Motivo de baixa inválido para a carteira"},
    {49, "49-Abatimento a cancelar não consta do título"},
    {50, "50-Comando incompativel com a carteira"},
    {51, "51-Codigo do convenente inválido"},
    {52, "52-Abatimento igual ou maior que o valor do título"},
    {53, "53-Título já se encontra situação pretendida"},
    {54, "54-Título fora do prazo admitido para a conta 1"},
    {55, "55-Novo vencimento fora dos limites da carteira"},
    {56, "56-Título não pertence ao convenente"},
    {57, "57-Variação incompativel com a carteira"},
    {58, "58-Impossivel a transferencia para a carteira indicada"},
    {59, "59-Título vencido em transferencia para a carteira 51"},
    {60, "60-Título com prazo superior a 179 dias em transferencia para carteira 51"},
    {61, "61-Título já foi fichado para protesto"},
    {62, "62-Alteração da situação de debito inválida para o codigo de responsabilidade"},
    {63, "63-DV do nosso número inválido"},
    {64, "64-Título não passivel de debito/baixa - situação anormal"},
    {65, "65-Título com ordem de não protestar-não pode ser encaminhado a cartorio"},
    {66, "66-Título/carne rejeitado"},
    {80, "80-Nosso número inválido"},
    {81, "81-Data para concessão do desconto inválida"},
    {82, "82-CEP do sacado inválido"},
    {83, "83-Carteira/variação não localizada no cedente"},
    {84, "84-Título não localizado na existencia"},
    {99, "99-Outros motivos"},
};

// Reason texts of a CNAB 240 return (segment T, 214-223).
const TCodigoTextoLeg kMotivos240[] = {
    {1, "Codigo do banco invalido."},
    {2, "Codigo do registro detalhe invalido."},
    {3, "Codigo do segmento invalido."},
    {4, "Codigo do movimento nao permitido para carteira."},
    {5, "Codigo de movimento invalido."},
    {6, "Tipo/numero de inscricao do cedente invalidos."},
    {7, "Agencia/Conta/DV invalido."},
    {8, "Nosso numero invalido."},
    {9, "Nosso numero duplicado."},
    {10, "Carteira invalida."},
    {11, "Forma de cadastramento do titulo invalido!"},
    {12, "Tipo de documento invalido."},
    {13, "Identificacao da emissao do bloqueto invalida."},
    {14, "Identificacao da distribuicao do bloqueto invalida."},
    {15, "Caracteristicas da cobranca incompativeis"},
    {16, "Data de vencimento invalida."},
    {17, "Data de vencimento anterior a data de emissao."},
    {18, "Vencimento fora do prazo de operacao."},
    {19, "Titulo a cargo de Bancos Correspondentes com vencimento inferior XX dias"},
    {20, "Valor do titulo invalido."},
    {21, "Especie do titulo invalida."},
    {22, "Especie nao permitida para a carteira."},
    {23, "Aceite invalido."},
    {24, "Data da emissao invalida."},
    {25, "Data da emissao posterior a data"},
    {26, "Codigo de juros de mora invalido."},
    {27, "Valor/Taxa de juros de mora invalido."},
    {28, "Codigo do desconto invalido."},
    {29, "Valor do desconto maior ou igual ao valor do titulo."},
    {30, "Desconto a conceder nao confere."},
    {31, "Concessao de desconto - ja existe desconto anterior."},
    {32, "Valor do IOF invalido."},
    {33, "Valor do abatimento invalido."},
    {34, "Valor do abatimento maior ou igual ao valor do titulo."},
    {35, "Abatimento a conceder nao confere."},
    {36, "Concessao de abatimento: ja existe abatimento anterior."},
    {37, "Codigo para protesto invalido."},
    {38, "Prazo para protesto invalido."},
    {39, "Pedido de protesto nao permitido para o"},
    {40, "Titulo com ordem de protesto emitida."},
    {41, "Pedido de cancelamento/sustacao para titulos sem instrucao de protesto."},
    {42, "Codigo para baixa/devolucao invalido."},
    {43, "Prazo para baixa/devolucao invalido."},
    {44, "Codigo da moeda invalido."},
    {45, "Nome do sacado nao informado."},
    {46, "Tipo/nUmero de inscricao do sacado invalidos."},
    {47, "Endereco do sacado nao informado."},
    {48, "CEP invalido."},
    {49, "CEP sem praca de cobranca /nao localizado"},
    {50, "CEP referente a um Banco Correspondente."},
    {51, "CEP incompativel com a unidade da federaCcao"},
    {52, "Unidade da federacao invalida."},
    {53, "Tipo/nUmero de inscricao do sacador/avalista invalidos."},
    {54, "Sacador/Avalista nao informado."},
    {55, "Nosso nUmero no Banco Correspondente nao informado."},
    {56, "Codigo do Banco Correspondente nao informado."},
    {57, "Codigo da multa invalido."},
    {58, "Data da multa invalida."},
    {59, "Valor/Percentual da multa invalido."},
    {60, "Movimento para titulo nao cadastrado."},
    {61, "Alteracao da agencia cobradora/dv invalida."},
    {62, "Tipo de impressao invalido."},
    {63, "Entrada para titulo ja cadastrado."},
    {64, "Numero da linha invalido."},
    {65, "Codigo do banco para debito invalido."},
    {66, "Agencia/conta/DV para debito invalido."},
    {67, "Dados para debito incompativel com a identificacao da emissao do bloqueto."},
    {88, "Arquivo em duplicidade"},
    {99, "Contrato inexistente."},
};

}  // namespace

std::span<const TCodigoTextoLeg> OcorrenciasRetorno400BB() { return kOcorrencias400; }
std::span<const TCodigoTextoLeg> RejeicoesRetorno400BB() { return kRejeicoes400; }

TTipoOcorrencia TipoOcorrenciaRetorno240BB(int codigo) {
    switch (codigo) {
    case 2: return toRetornoRegistroConfirmado;
    case 3:
    case 30: return toRetornoRegistroRecusado;
    case 6:
    case 17: return toRetornoLiquidado;
    case 9: return toRetornoBaixado;
    case 12: return toRetornoRecebimentoInstrucaoConcederAbatimento;
    case 13: return toRetornoRecebimentoInstrucaoCancelarAbatimento;
    case 14: return toRetornoRecebimentoInstrucaoAlterarVencimento;
    case 19: return toRetornoRecebimentoInstrucaoProtestar;
    case 20: return toRetornoRecebimentoInstrucaoSustarProtesto;
    case 23: return toRetornoEncaminhadoACartorio;
    case 24: return toRetornoRetiradoDeCartorio;
    case 25: return toRetornoProtestado;
    case 26: return toRetornoComandoRecusado;
    case 27: return toRetornoRecebimentoInstrucaoAlterarDados;
    case 28: return toRetornoDebitoTarifas;
    case 36: return toRetornoRecebimentoInstrucaoConcederDesconto;
    case 37: return toRetornoRecebimentoInstrucaoCancelarDesconto;
    case 43: return toRetornoProtestoOuSustacaoEstornado;
    case 44: return toRetornoBaixaOuLiquidacaoEstornada;
    case 45: return toRetornoDadosAlterados;
    default: return toRetornoOutrasOcorrencias;
    }
}

const char* MovimentoRemessa400BB(TTipoOcorrencia t) {
    switch (t) {
    case toRemessaDebitarEmConta: return "03";
    case toRemessaAlterarNumeroControle: return "07";
    case toRemessaCancelarInstrucaoProtesto: return "10";
    case toRemessaDispensarJuros: return "11";
    case toRemessaAlterarNomeEnderecoSacado: return "12";
    default: return unidade::MovimentoComum400(t);
    }
}

std::string MotivosRetorno240BB(const std::string& codigos) {
    std::string r;
    for (size_t i = 0; i + 2 <= codigos.size(); i += 2) {
        const std::string par = codigos.substr(i, 2);
        if (par.find_first_not_of("0123456789") != std::string::npos) break;
        if (const char* texto = unidade::TextoDoCodigo(kMotivos240, std::stoi(par))) r += std::string(" ") + texto;
    }
    return r;
}

}  // namespace quarv::legado

/*
 * Builds and reads the files of bank 336 in CNAB 400 and supplies the numbers its boletos carry. A
 * remittance starts with the header; each title then appends one detail line of 710 characters
 * and, when its message is long, a second record of 400. Record numbers come from the size of the
 * shared line list, so records must be appended in file order. The return reader checks the bank
 * and the beneficiary before it rebuilds the title list, turning occurrence and reason codes into
 * kinds and texts through the constant tables at the top. The CNAB 240 entry points throw.
 */
#include "payments/boleto/banks/REZoBancoC6.h"

#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/banks/REZoBancoComum.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "payments/boleto/RelogioBoleto.h"

namespace quarv::boleto {

namespace {

// Return codes: code, kind, text (any other code is "other occurrences"); the
// bank's own, besides those it shares with Pefisa.
const TOcorrenciaBanco kOcorrenciasC6[] = {
    {21, 240, "21-Confirma instrução de não protestar"},
    {38, 289, "38-Título sustado judicialmente"},
    {71, 181, "71-Protesto cancelado pelo Cartório"},
    {97, 180, "97-Tarifa de sustação de protesto"},
    {98, 179, "98-Tarifa de protesto"},
};
// Read through the three return-code methods, which all ask for c400. Both initialisers hold the
// same pair of lists, the bank's own and the one shared with Pefisa, so a code added to either
// list serves both.
const TTabelaOcorrencias kTabelaC6{{kOcorrenciasC6, kOcorrenciasC6Pefisa}, {kOcorrenciasC6, kOcorrenciasC6Pefisa}};
// Remittance instruction codes and their kinds.
const TCodigoTipo kRemessaC6[] = {
    {2, 1},   // Baixar
    {4, 3},   // ConcederAbatimento
    {5, 4},   // CancelarAbatimento
    {6, 7},   // AlterarVencimento
    {7, 25},   // AlterarUsoEmpresa
    {9, 9},   // Protestar
    {10, 26},   // NaoProtestar
    {18, 11},   // SustarProtestoBaixarTitulo
    {19, 12},   // SustarProtestoManterCarteira
    {31, 16},   // OutrasAlteracoes
    {34, 28},   // BaixaPagoDiretoCedente
    {90, 33},   // AlterarOutrosDados
};
// Reason texts by occurrence kind.
const TCodigoTexto kMotivosC6AlegacoesDoSacado[] = {
    {9238, "9238-Pagador Rejeita Boleto"},
    {9239, "9239-Pagador Aceita Boleto"},
};
// Some codes here also stand in the general list with another wording, so the kind's list has to
// be searched first: 9052 is "Data de desconto 2 inválida" under this kind, but "Data de desconto
// inválida" under a kind with no entry for it.
const TCodigoTexto kMotivosC6AlteracaoDadosRejeitada[] = {
    {9052, "9052-Data de desconto 2 inválida"},
    {9104, "9104-Impedido pela legislação vigente"},
    {9113, "9113-Não permitimos troca de carteira no evento de Alteração de Outros Dados"},
    {9114, "9114-Não permitimos troca de tipo titulo no evento de alteração de outros dados"},
    {9230, "9230-Valor desconto 2 inválido"},
    {9250, "9250-Tipo de autorização para recebimento de valor divergente inválido"},
    {9251, "9251-Indicativo Tipo de valor ou percentual inválido"},
    {9252, "9252-Quantidade de pagamento parcial inválido"},
    {9253, "9253-Quantidade de pagamento parcial inválido, somente é permitido um valor maior ou igual a quantidade de pagamentos já recebido"},
    {9254, "9254-Mínimo não aceito para o título"},
    {9255, "9255-Máximo não aceito para o título"},
    {9258, "9258-Data de desconto 3 inválida"},
    {9259, "9259-Valor desconto 3 inválido"},
    {9260, "9260-Mínimo é obrigatório quando informado o tipo valor ou percentual"},
    {9261, "9261-Tipo de autorização de recebimento de valor divergente não permitio para tipo de título 31"},
    {9262, "9262-Para especie de título diferente de fatura de cartão de crédito não é possível informar o tipo aceita qualquer valor com range mínimo e máximo  preenchido"},
    {9263, "9263-Mínimo e Máximo tem que ser informado para o tipo de autorização de valor divergente igual a 2"},
    {9264, "9264-Mínimo e Máximo não devem ser informados para o tipo de autorização de valor divergente igual a 3"},
    {9265, "9265-Mínimo deve ser informado e Máximo não pode ser informado para o tipo de autorização de valor divergente igual a 4"},
    {9266, "9266-Valor não permitido para tipo de título fatura de cartão de crédito"},
    {9267, "9267-Não é permitido ter juros, multa, abatimento, desconto ou protesto tipo de título fatura de cartão de crédito"},
};
// Codes are stored as numbers and the text carries its own four digits, so the entry 0 answers to
// the code "0000".
const TCodigoTexto kMotivosC6BaixadoAutomaticamenteArquivo[] = {
    {0, "0000-Baixa comandada cliente arquivo"},
};
const TCodigoTexto kMotivosC6BaixaPorProtesto[] = {
    {9203, "9203-Baixa protestado"},
};
const TCodigoTexto kMotivosC6BaixaSimples[] = {
    {9202, "9202-Baixa decurso prazo - banco"},
    {9237, "9237-Baixa por outros motivos"},
};
const TCodigoTexto kMotivosC6CustasEdital[] = {
    {9207, "9207-Custas de edital"},
};
const TCodigoTexto kMotivosC6CustasProtesto[] = {
    {9206, "9206-Custas de protesto"},
};
const TCodigoTexto kMotivosC6CustasSustacaoJudicial[] = {
    {9208, "9208-Custas de sustação de protesto"},
};
const TCodigoTexto kMotivosC6DespesasProtesto[] = {
    {9205, "9205-Tarifa de protesto"},
};
// The kind, not the order of the codes, ties a list to its occurrence: 9204 belongs to kind 180
// and 9205 to kind 179.
const TCodigoTexto kMotivosC6DespesasSustacaoProtesto[] = {
    {9204, "9204-Tarifa de sustacao de protesto"},
};
const TCodigoTexto kMotivosC6InstrucaoProtestoRejeitadaSustadaOuPendente[] = {
    {9108, "9108-Título pertence a uma espécie que não pode ser protestada"},
    {9109, "9109-Protesto não permitido para título com moeda diferente de real"},
    {9110, "9110-Cep do sacado não atendido pelos cartórios cadastrados"},
};
const TCodigoTexto kMotivosC6Liquidado[] = {
    {9105, "9105-Crédito retido"},
    {9210, "9210-Liquidação em cheque"},
    {9216, "9216-Liquidação no guichê de caixa em dinheiro"},
    {9217, "9217-Liquidação em banco correspondente"},
    {9218, "9218-Liquidação por compensação eletrônica"},
    {9219, "9219-Liquidação por conta"},
    {9223, "9223-Liquidação por STR"},
};
const TCodigoTexto kMotivosC6LiquidadoEmCartorio[] = {
    {9201, "9201-Liquidação em cartório"},
};
// Not a copy of the full settlement list: 9210 (cheque) is absent, so under a partial settlement
// that code falls through to "9210 - Outros Motivos".
const TCodigoTexto kMotivosC6LiquidadoParcialmente[] = {
    {9105, "9105-Crédito retido"},
    {9216, "9216-Liquidação no guichê de caixa em dinheiro"},
    {9217, "9217-Liquidação em banco correspondente"},
    {9218, "9218-Liquidação por compensação eletrônica"},
    {9219, "9219-Liquidação por conta"},
    {9223, "9223-Liquidação por STR"},
};
// Overlaps the list of refused alterations, but the two are not interchangeable: 9253 is known
// there and not here, while 9021 is known here and not there. A text changed in one list must be
// changed in the other too where both hold the code.
const TCodigoTexto kMotivosC6RegistroRecusado[] = {
    {9000, "9000-Data vencimento menor que o prazo de aceitação do título"},
    {9001, "9001-Sacado bloqueado por atraso"},
    {9002, "9002-Registro opcional inválido"},
    {9003, "9003-Cep sem praça de cobrança"},
    {9004, "9004-Prazo insuficiente para cobrança do título"},
    {9005, "9005-Campo numérico inválido"},
    {9006, "9006-Campo texto inválido"},
    {9007, "9007-Campo tipo data inválido"},
    {9008, "9008-Caractere inválido"},
    {9009, "9009-Cpf/Cnpj do sacado e emitente devem ser diferentes"},
    {9010, "9010-Data vencimento menor que a data de emissão"},
    {9011, "9011-Data emissão maior que a data atual"},
    {9012, "9012-Uf sacado inválido"},
    {9013, "9013-Uf emitente inválido"},
    {9014, "9014-Campo obrigatório não preenchido"},
    {9015, "9015-Cpf do sacado inválido"},
    {9016, "9016-Cnpj do sacado inválido"},
    {9017, "9017-O nome do sacado enviado não confere com o nome do sacado cadastrado no sistema para este Cnpj/Cpf"},
    {9018, "9018-Tipo do sacado inválido"},
    {9019, "9019-O sacado está bloqueado"},
    {9020, "9020-O endereço do sacado esta com o tamanho esta maior que o permitido"},
    {9021, "9021-Digito do nosso numero inválido"},
    {9022, "9022-Não existe faixa cadastrada para o banco e a conta"},
    {9023, "9023-O nosso numero esta fora da faixa cadastrada para o cedente"},
    {9052, "9052-Data de desconto 2 inválida"},
    {9081, "9081-Prazo insuficiente para cobrança do título neste Cep"},
    {9084, "9084-Seu número do registro opcional diferente da linha do registro do título"},
    {9085, "9085-Data de vencimento do registro opcional diferente da linha do registro do título"},
    {9086, "9086-Valor do título no vencimento do registro opcional diferente da linha do registro do título"},
    {9087, "9087-Os títulos de carteira de cobrança direta só podem ser enviados para contas de cobrnaça direta. acao: confira a carteira e a conta cobrança que está sendo enviada/atribuida ao título"},
    {9089, "9089-Código cmc7 invalido"},
    {9090, "9090-Entrada - nosso número já está sendo utilizado para mesmo banco/conta"},
    {9091, "9091-Cep do sacado não pertence ao estado da federação (Uf) informado"},
    {9092, "9092-Tipo de multa inválido"},
    {9093, "9093-Registro opcional de emitente inválido"},
    {9097, "9097-O campo Nosso Número não foi informado ou não foi possivel identificar o titulo"},
    {9098, "9098-Foi encontrado mais de um título para esse nosso número"},
    {9099, "9099-Preencha o campo de \"conta de cobrança\" no cadastro de carteira por cedente"},
    {9100, "9100-Título possui registro opcional de emitente e a sua configuração não permite envio de títulos de terceiros"},
    {9101, "9101-Título possui emitente, porém seus dados não foram informados"},
    {9103, "9103-Ja existe titulo em aberto cadastrado para este cedente/seu numero/data vencimento/valor e emitente"},
    {9104, "9104-Impedido pela legislação vigente"},
    {9106, "9106-Nosso numero nao informado"},
    {9230, "9230-Valor desconto 2 inválido"},
    {9232, "9232-Sacado pertence a empresa do grupo (coligada)"},
    {9233, "9233-Por solicitação da diretoria de crédito/comercial"},
    {9234, "9234-Inexistência de relação com o cedente"},
    {9235, "9235-Outros"},
    {9236, "9236-Recusado - Outros Motivos"},
    {9240, "9240-Data multa menor que data de vencimento do título"},
    {9250, "9250-Tipo de autorização para recebimento de valor divergente inválido"},
    {9251, "9251-Indicativo Tipo de valor ou percentual inválido"},
    {9252, "9252-Quantidade de pagamento parcial inválido"},
    {9254, "9254-Mínimo não aceito para o título"},
    {9255, "9255-Máximo não aceito para o título"},
    {9258, "9258-Data de desconto 3 inválida"},
    {9259, "9259-Valor desconto 3 inválido"},
    {9260, "9260-Mínimo é obrigatório quando informado o tipo valor ou percentual"},
    {9261, "9261-Tipo de autorização de recebimento de valor divergente não permitio para tipo de título 31"},
    {9262, "9262-Para especie de título diferente de fatura de cartão de crédito não é possível informar o tipo aceita qualquer valor com range mínimo e máximo  preenchido"},
    {9263, "9263-Mínimo e Máximo tem que ser informado para o tipo de autorização de valor divergente igual a 2"},
    {9264, "9264-Mínimo e Máximo não devem ser informados para o tipo de autorização de valor divergente igual a 3"},
    {9265, "9265-Mínimo deve ser informado e Máximo não pode ser informado para o tipo de autorização de valor divergente igual a 4"},
    {9266, "9266-Valor não permitido para tipo de título fatura de cartão de crédito"},
    {9267, "9267-Não é permitido ter juros, multa, abatimento, desconto ou protesto tipo de título fatura de cartão de crédito"},
    {9999, "9999-Cep do sacado inválido"},
};
const TCodigoTexto kMotivosC6EmissaoExtratoMovCarteira[] = {
    {9213, "9213-Tarifa de manutenção de título vencido"},
    {9222, "9222-Emissão extrato mov. carteira"},
};
const TCodigoTexto kMotivosC6SustadoJudicial[] = {
    {0, "0000-Título sustado judicialmente"},
};
// Binds each reason list to its occurrence kind, written twice in the row. Kinds 126 and 202, for
// which the return reader also collects reasons, have no row, so their texts come from the general
// list below.
const TMotivosOcorrencia kMotivosC6[] = {
    {97, 97, kMotivosC6AlegacoesDoSacado},
    {100, 100, kMotivosC6AlteracaoDadosRejeitada},
    {120, 120, kMotivosC6BaixadoAutomaticamenteArquivo},
    {124, 124, kMotivosC6BaixaPorProtesto},
    {127, 127, kMotivosC6BaixaSimples},
    {156, 156, kMotivosC6CustasEdital},
    {158, 158, kMotivosC6CustasProtesto},
    {160, 160, kMotivosC6CustasSustacaoJudicial},
    {179, 179, kMotivosC6DespesasProtesto},
    {180, 180, kMotivosC6DespesasSustacaoProtesto},
    {201, 201, kMotivosC6InstrucaoProtestoRejeitadaSustadaOuPendente},
    {205, 205, kMotivosC6Liquidado},
    {207, 207, kMotivosC6LiquidadoEmCartorio},
    {208, 208, kMotivosC6LiquidadoParcialmente},
    {247, 247, kMotivosC6RegistroRecusado},
    {263, 263, kMotivosC6EmissaoExtratoMovCarteira},
    {289, 289, kMotivosC6SustadoJudicial},
};
// Reasons of any kind, when the kind's own list has none.
const TCodigoTexto kMotivosC6Gerais[] = {
    {9024, "9024-Identificação do título inválida"},
    {9025, "9025-Ocorrência não permitida pois o título esta baixado"},
    {9026, "9026-Ocorrência não permitida pois o título esta liquidado"},
    {9027, "9027-Ocorrência não permitida pois o título esta em protesto"},
    {9028, "9028-Não é permitida alteração de vencimento para carteira de desconto"},
    {9029, "9029-Situação do título inválida"},
    {9030, "9030-Não foi possível conceder o abatimento"},
    {9031, "9031-Não existe abatimento a ser cancelado"},
    {9032, "9032-Não foi possível prorrogar a data de vencimento do título"},
    {9033, "9033-Evento não permitido para situação do título"},
    {9034, "9034-Evento não permitido para cheques"},
    {9035, "9035-O código do registro esta diferente de 1"},
    {9036, "9036-Agência inválida"},
    {9037, "9037-Número da Conta Corrente para depósito Inválido"},
    {9038, "9038-O Cnpj do cedente passado para o arquivo não confere com o Cnpj do cedente cadastrado para o arquivo"},
    {9040, "9040-Cnpj do cedente não encontrado no cadastro"},
    {9041, "9041-Tipo do emitente inválido"},
    {9042, "9042-Cnpj do emitente inválido"},
    {9045, "9045-Campo nosso numero deve ter um valor de, no máximo , 10 digitos quando a carteira de cobrança não é direta"},
    {9046, "9046-No campo nosso número a identificação do título esta inválida"},
    {9047, "9047-Banco e conta de cobrança direta não informados"},
    {9049, "9049-Campo aceite enviado com valor nulo ou inválido"},
    {9050, "9050-Data de emisão inválida"},
    {9051, "9051-Data de vencimento inválida"},
    {9052, "9052-Data de desconto inválida"},
    {9053, "9053-Especie de titulo invalida"},
    {9054, "9054-Especie de titulo não encontrada"},
    {9055, "9055-Valor de título inválido"},
    {9056, "9056-Prazo de cartorio invalido"},
    {9057, "9057-Valor de abatimento inválido"},
    {9058, "9058-Valor de desconto inválido"},
    {9059, "9059-Código de ocorrência inválida ou inexistente"},
    {9060, "9060-Tipo de mora inválido"},
    {9062, "9062-Valor de juros ao dia inválido"},
    {9063, "9063-A data de juros mora é anterior à data de vencimento. Favor verificar estes campos"},
    {9064, "9064-A data de juros mora inválida"},
    {9065, "9065-Número da sequência diferente do esperado"},
    {9066, "9066-Número de sequencia inválido"},
    {9067, "9067-Registro inválido"},
    {9068, "9068-Cpf do emitente inválido"},
    {9070, "9070-Nome do emitente inválido"},
    {9071, "9071-Endereço do emitente inválido"},
    {9072, "9072-Cidade do emitente inválida"},
    {9073, "9073-Cep do emitente inválido"},
    {9074, "9074-Este contrato não está cadastrado para o cedente"},
    {9075, "9075-Não é permitida a entrada de títulos vencidos"},
    {9078, "9078-Não existe endereço, uf e cidade para o título"},
    {9079, "9079-Nosso número inválido"},
    {9083, "9083-O cedente não pode enviar esse tipo de título com esta carteira"},
    {9107, "9107-Tamanho máximo do nosso número para cobrança direta é 10 posições + digito(layout padrao matera/bradesco)"},
    {9224, "9224-Carteira do Tipo G não pode inserir titulos"},
};

// Shared by the two CNAB 240 overrides, so writing and reading are refused with the same words;
// the tests compare this text literally.
const char* const kSemCNAB240 = "Não permitido para o layout deste banco.";

// A date of the detail, zeros before 2000 (an unset one among them).
std::string Data2000(rtl::TDateTime d) { return DataCNAB(d >= rtl::EncodeDate(2000, 1, 1) ? d : 0, false); }

// An amount of 13 digits in cents, blanks when not above zero.
std::string ValorOuBrancos(rtl::Currency v, TREZoTitulo& t, const char* campo) {
    // Zero and negative amounts both give blanks, not zeros: 5,00 becomes 0000000000500, while an
    // unset discount leaves 13 spaces.
    return v > rtl::Currency() ? CemVezesNoCampo(v, 13, t, campo) : std::string(13, ' ');
}

// The message lines trimmed and joined by single blanks.
std::string MensagemC6(const TREZoTitulo& t) {
    // The blank goes before each line but the first, so an empty line in the middle still adds
    // one. Both the detail and the message record cut this same text, at characters 30 and 31; a
    // change to the joining moves the cut for both at once.
    std::string r;
    for (int i = 0; i < t.Mensagem().Count(); ++i) r += (i ? " " : "") + rtl::Trim(t.Mensagem()[i]);
    return r;
}

// The two helpers prefer opposite fields: the 25-character field at 38 takes SeuNumero first, the
// 10-character one at 111 takes NumeroDocumento first. Each falls back to the other number, so a
// field is blank only when both are empty.
std::string SeuNumeroOuDocumento(const TREZoTitulo& t) { return t.SeuNumero.empty() ? t.NumeroDocumento : t.SeuNumero; }
std::string DocumentoOuSeuNumero(const TREZoTitulo& t) { return t.NumeroDocumento.empty() ? t.SeuNumero : t.NumeroDocumento; }

}  // namespace

// These values steer the code inherited from the base class as well as the methods here. Numero is
// compared with the bank code of a return file, and Nome appears in the message that refuses a
// foreign one.
TREZoBancoC6::TREZoBancoC6(TREZoBanco* banco) : TREZoBancoClass(banco) {
    Numero = 336;
    Digito = 0;
    Nome = "C6BANK";
    // The return reader takes its slice from this width: 63 to 62 + 10 = 72. Changing it moves the
    // end of the field read there, while the remittance and the free field write a literal 10.
    TamanhoMaximoNossoNum = 10;
    TamanhoAgencia = 4;
    TamanhoConta = 11;
    TamanhoCarteira = 2;
    LayoutVersaoArquivo = 22;
    LayoutVersaoLote = 0;
    DensidadeGravacao.clear();
    // Weights run 2, 3, 4, 5, 6, 7 from the rightmost digit and start again at 2.
    MultiplicadorInicial = 2;
    MultiplicadorFinal = 7;
    CodigosMoraAceitos = "01";
}

std::string TREZoBancoC6::TipoPagamentoToCodigo(int tipo) {
    // Kind 2 and any value outside 0 to 3 share the last branch and give "3", so an unknown kind
    // raises no error.
    return tipo == 0 ? "1" : tipo == 1 ? "2" : tipo == 3 ? "4" : "3";
}

std::string TREZoBancoC6::GetDigitoCalculado() {
    // Depends on the calculation already done in CalcDigito. A remainder of 1 would lead to 11 - 1
    // = 10, which does not fit one character, hence the letter. The result is therefore text and
    // must not be converted to a number.
    return CalcDigito.ModuloFinal() == 1 ? "P" : std::to_string(CalcDigito.DigitoFinal());
}

// A beneficiary code of more than 12 digits is refused, never cut.
std::string TREZoBancoC6::MontarCampoLivre(TREZoTitulo& t) {
    // Punctuation is dropped before the length is checked, so only digits count towards the limit
    // of 12.
    const std::string codigo = rtl::SomenteNumeros(Cedente().CodigoCedente);
    if (codigo.size() > 12) throw EREZoBoleto("Código do Cedente deve ter no máximo 12 dígitos: " + codigo);
    // The widths add up to the 25 positions of a boleto's free field: 12 + 10 + 2 + 1. Code
    // 12345678, number 1 and carteira 20, issued by the client, give 000012345678, 0000000001, 20
    // and 4. The last character is 3 for any other issuer.
    return CampoLivreConferido(ZT(codigo, 12) + ZT(t.GetNossoNumero(), 10) +
                                   ZT(t.GetCarteira(), 2) + (Cedente().ResponEmissao == tbCliEmite ? "4" : "3"),
                               t);
}

// The check digit is left out here; the remittance writes it in its own column, after the number.
std::string TREZoBancoC6::MontarCampoNossoNumero(TREZoTitulo& t) { return t.GetNossoNumero(); }

std::string TREZoBancoC6::MontarCampoCodigoCedente(TREZoTitulo&) {
    // Passing through a number drops the leading zeros, so 000012345678 is shown as 12345678. It
    // needs 64 bits because twelve digits exceed a 32-bit integer; text that is not a number shows
    // as 0.
    return Cedente().GetAgencia() + " / " + std::to_string(rtl::StrToInt64Def(rtl::Trim(Cedente().CodigoCedente), 0));
}

// ---- CNAB 400 ------------------------------------------------------------------------------

void TREZoBancoC6::GerarRegistroHeader400(int numeroRemessa, TListaRegistros& linhas) {
    // The field widths below must total 400. Since fields are placed by order alone, widening one
    // shifts all that follow it.
    const TREZoCedente& c = Cedente();
    TRegistroCNAB r(400);
    // The beneficiary code lands at 27-38, the name at 47-76 and the bank at 77-79, the same
    // columns the return reader takes from its own header.
    r.L("01REMESSA01").X("COBRANCA", 8).Brancos(7).ZT(c.CodigoCedente, 12).Brancos(8).X(c.Nome, 30).L("336");
    r.Brancos(15).Data(AgoraBoleto(), false).Brancos(8);
    // With Modalidade "2" the account is replaced by twelve zeros; otherwise account and digit are
    // joined and padded, so 1234567 and 8 give 000012345678.
    r.L(rtl::Trim(c.Modalidade) == "2" ? std::string(12, '0') : ZT(c.GetConta() + c.ContaDigito, 12));
    // The header is record 1 of the file. The details count on from it, so it has to be in the
    // list before the first title.
    r.Brancos(266).Z(numeroRemessa, 8).L("000001");
    linhas.push_back(MaiusculasLatin1(std::move(r.Texto())));
}

// Throws instead of returning an empty line, so a CNAB 240 remittance cannot go on without a
// header.
std::string TREZoBancoC6::GerarRegistroHeader240(int) { throw rtl::Exception(kSemCNAB240); }
// Refuses before looking at the lines, so even an empty list throws.
void TREZoBancoC6::LerRetorno240(const TLinhasRetorno&) { throw rtl::Exception(kSemCNAB240); }

// The title keeps its message: the detail takes the first 30 characters, the
// message record the rest.
void TREZoBancoC6::GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) {
    const TREZoCedente& c = Cedente();
    const TREZoSacado& s = t.Sacado();
    // Kept as text, since it may be "P".
    const std::string digito = CalcularDigitoNossoNumero(t);
    // Stays zero when the title has no interest, and the field is then filled with zeros.
    rtl::Currency juros;
    if (t.ValorMoraJuros > 0) {
        const rtl::Currency valor = t.GetValorDocumento();
        switch (t.CodigoMoraJuros) {
        // A monthly percentage becomes an amount per day: divided by 100 for the percentage and by
        // 30 for the days. A title of 1000,00 at 3 gives 1000 × 3 / 3000 = 1,00, written as 100
        // cents.
        case 1: juros = rtl::RoundCurrABNT(valor * t.ValorMoraJuros / 3000, 2); break;
        // Here the rate is already an amount per month, so only the 30 days divide it: 6,00 a
        // month is 0,20 a day.
        case 3: juros = rtl::RoundCurrABNT(t.ValorMoraJuros / 30, 2); break;
        // A percentage per day needs no division by days: 1000,00 at 0,1 gives 1,00.
        case 4: juros = rtl::RoundCurrABNT(valor * t.ValorMoraJuros / 100, 2); break;
        // Any other code takes the value as an amount ready for the field.
        default: juros = t.ValorMoraJuros;
        }
    }
    const std::string cnpj = rtl::SomenteNumeros(c.GetCNPJCPF());
    const bool desconto = t.ValorDesconto > rtl::Currency();
    // The header is already in the list, so the first title gets 2. This has to be read before the
    // detail is appended below.
    const int sequencia = static_cast<int>(linhas.size()) + 1;
    // Both limits must be set for the title to have a range; with one of them missing, the type at
    // 681 stays blank.
    const bool faixa = t.ValorMinPagamento != rtl::Currency() && t.ValorMaxPagamento != rtl::Currency();
    auto faixaValor = [&](rtl::Currency valor, rtl::Currency percentual) {
        if (valor == rtl::Currency()) return std::string(13, ' ');
        return ZN(CentavosBoleto(valor > rtl::Currency() ? valor : percentual), 13);
    };

    // Positions 1 to 400 follow the usual record, with the sequence at 395-400, and the extension
    // runs from 401 to 710. An error in one width moves all later fields, including that sequence.
    TRegistroCNAB r(710);
    r.L("10").L(GetTipoInscricaoCedente()).ZT(cnpj, 14).ZT(c.GetConta() + c.ContaDigito, 12).Brancos(8);
    r.X(SeuNumeroOuDocumento(t), 25).L("0").ZT(t.GetNossoNumero(), 10).X(digito, 1).Brancos(8);
    // The bank number is written for carteira 20 and zeros for the others. The comparison is
    // numeric, so spaces or leading zeros in the carteira do not matter, and text that is not a
    // number counts as another carteira.
    r.L(rtl::StrToIntDef(rtl::Trim(t.GetCarteira()), -1) == 20 ? "336" : "000").Brancos(21);
    // An occurrence kind absent from the remittance table goes out as "01", the plain
    // registration.
    r.ZT(t.GetCarteira(), 2).ZT(TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo), 2);
    r.X(DocumentoOuSeuNumero(t), 10).Data(t.GetVencimento(), false).Z(CentavosCodigoBarras(t.GetValorDocumento()), 13);
    r.Brancos(8).X(GetCodigoEspecieDocumento(t), 2).L("N").Data(t.DataDocumento, false);
    r.X(MontarInstrucoesProtesto(t), 4).L(NumeroNoCampo(CemVezes(juros), 13, t, "juros"));
    // The first discount's date depends on its amount: without a positive amount the date is
    // zeros, even if one is set on the title.
    r.L(desconto ? Data2000(t.DataDesconto) : "000000").Valor(t.ValorDesconto, 13).L(Data2000(t.DataMulta));
    r.Brancos(7).Valor(t.ValorAbatimento, 13).L(GetTipoInscricaoSacado(t)).ZT(rtl::SomenteNumeros(s.CNPJCPF), 14);
    r.X(s.NomeSacado, 40).X(EnderecoNoCampo(s.Logradouro, " " + s.Numero + " " + s.Complemento, 40), 40);
    r.X(s.Bairro, 12);
    r.X(s.CEP, 8).X(s.Cidade, 15).X(s.UF, 2).X(rtl::Copy(MensagemC6(t), 1, 30), 30);
    // The fine is rounded to a whole number because the field has two digits and no decimals: 2%
    // goes out as "02". A larger value, such as a fixed fine of 100, raises an error instead of
    // being cut.
    r.L(t.PercentualMulta > 0 ? "2" : "0").L(NumeroNoCampo(rtl::RoundCurrHalfUp(CalcularMulta(t), 0).Trunc(), 2, t, "multa"));
    r.Brancos(1).L(Data2000(t.DataMoraJuros)).L(ContagemEm(t.GetDiasDeProtesto(), 2,
                                                           MensagemDiasExcedidos(t.GetNossoNumero(), "protesto")));
    // Closes the first 400 positions: the sequence ends exactly at 400.
    r.Brancos(1).Z(sequencia, 6);
    r.L(GetTipoInscricaoCedente() == "1" ? "01" : "02").ZT(cnpj, 14).X(c.Nome, 40);
    r.X(c.Logradouro + " " + c.NumeroRes + " " + c.Complemento, 40).X(c.Cidade, 15).X(c.UF, 2);
    r.X(rtl::SomenteNumeros(c.CEP), 8).X(s.Email, 120);
    // Unlike the first discount, an unset second or third date is written as blanks, not zeros, to
    // match the blanks ValorOuBrancos gives for the amount.
    r.L(t.DataDesconto2 >= rtl::EncodeDate(2000, 1, 1) ? DataCNAB(t.DataDesconto2, false) : "      ");
    r.L(ValorOuBrancos(t.ValorDesconto2, t, "desconto 2"));
    r.L(t.DataDesconto3 >= rtl::EncodeDate(2000, 1, 1) ? DataCNAB(t.DataDesconto3, false) : "      ");
    r.L(ValorOuBrancos(t.ValorDesconto3, t, "desconto 3")).L(TipoPagamentoToCodigo(t.TipoPagamento));
    // "P" when the minimum has a percentage above zero, "V" otherwise, and a blank without a
    // range.
    r.L(!faixa ? " " : t.PercentualMinPagamento > rtl::Currency() ? "P" : "V");
    r.L(faixaValor(t.ValorMinPagamento, t.PercentualMinPagamento));
    r.L(faixaValor(t.ValorMaxPagamento, t.PercentualMaxPagamento)).Brancos(1);
    // The number of partial payments is left blank for kind 2 even when one is set. A count that
    // does not fit two digits is refused with this message.
    r.L(t.QtdePagamentoParcial == 0 || t.TipoPagamento == 2
            ? "  "
            : ContagemEm(t.QtdePagamentoParcial, 2, "Quantidade de pagamentos parciais excede o máximo permitido"));
    // The detail must be in the list before the message record is built, because that record takes
    // its number from the list's size. For the first title the detail is 2, the size is then 2,
    // and the message record gets 2 + 1 = 3; the next title starts at 4.
    linhas.push_back(MaiusculasLatin1(std::move(r.Texto())));
    std::string mensagem = GerarRegistroMensagens400(t, static_cast<int>(linhas.size()));
    if (!mensagem.empty()) linhas.push_back(MaiusculasLatin1(std::move(mensagem)));
}

std::string TREZoBancoC6::GerarRegistroMensagens400(TREZoTitulo& t, int numeroRegistro) {
    // Characters are counted before the conversion to Latin-1, so an accented letter counts as one
    // and the cut meets the detail's first 30 exactly. After the conversion each character is one
    // byte, which the byte counts below rely on.
    const std::string resto = ParaLatin1(rtl::Copy(MensagemC6(t), 31));
    // An empty result tells the caller to add no record, so a message of exactly 30 characters
    // leaves no gap in the numbering.
    if (resto.empty()) return {};
    TRegistroCNAB r(400);
    const std::string linhas = resto.substr(0, 320);   // four lines of 80; the rest is dropped
    // Padding the text to 320 keeps the following fields in place: 1 + 320 + 44 + 10 + 6 + 13 + 6
    // = 400. The record has the plain width, not the 710 of the detail.
    r.L("2").L(linhas).Brancos(320 - static_cast<int>(linhas.size()));
    r.Brancos(44).X(DocumentoOuSeuNumero(t), 10).Data(t.GetVencimento(), false);
    // The argument is the number of records written so far, so this record is the next one.
    r.Z(CentavosCodigoBarras(t.GetValorDocumento()), 13).Z(numeroRegistro + 1, 6);
    return std::move(r.Texto());
}

// ---- Return --------------------------------------------------------------------------------

void TREZoBancoC6::LerRetorno400(const TLinhasRetorno& linhas) {
    TREZoBoleto& b = Boleto();
    TREZoCedente& c = Cedente();
    // An empty file becomes an empty header and is refused by the bank check, instead of indexing
    // a line that does not exist.
    const std::string_view h = linhas.empty() ? std::string_view() : linhas[0];
    // The fallback -1 can never equal the bank number, so an unreadable code is refused too.
    // Nothing in the boleto has been changed at this point.
    if (NumeroOu(Sub(h, 77, 79), -1) != Numero)
        throw rtl::Exception(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
    // Zeros in the file keep the date the boleto already had.
    if (LerNumeroCNAB(Sub(h, 125, 130)) > 0) b.DataArquivo = LerDataCNAB(Sub(h, 125, 130));
    b.NumeroArquivo = static_cast<int>(LerNumeroCNAB(Sub(h, 22, 26)));
    // The beneficiary's document, account and kind of registration are taken from the first
    // detail, not the header. With a header alone this is empty.
    const std::string_view d1 = linhas.size() > 1 ? linhas[1] : std::string_view();
    // The beneficiary code where the remittance writes it (27-38), before
    // the company's name at 47-76.
    const std::string codigo = rtl::Trim(Sub(h, 27, 38));
    // Runs before the comparison below, which then checks the code just read against itself.
    // Without this option the component's own data must match the file.
    if (b.LeCedenteRetorno) {
        c.Nome = rtl::Trim(DeLatin1(Sub(h, 47, 76)));
        c.SetCNPJCPF(rtl::Trim(Sub(d1, 4, 17)));
        c.CodigoCedente = codigo;
        // The agency is a constant here; no column of the file is read for it.
        c.SetAgencia("0001");
        c.SetConta(rtl::Trim(Sub(d1, 18, 28)));
        c.ContaDigito = rtl::Trim(Sub(d1, 29, 29));
    }
    // The component's code is padded to twelve digits first, so 12345678 matches 000012345678. The
    // file's side is only trimmed, so it has to carry its zeros.
    if (ZT(rtl::Trim(c.CodigoCedente), 12) != codigo)
        throw rtl::Exception(rtl::Format("O Código de cedente do arquivo %s não é o mesmo do componente %s.",
                                         {codigo, c.CodigoCedente}));
    // Type 1 is a person; any other value, or no detail at all, makes the beneficiary a company.
    c.SetTipoInscricao(NumeroOu(Sub(d1, 2, 3), 0) == 1 ? pFisica : pJuridica);
    // Emptied only after the checks, so a refused file leaves the earlier titles in place.
    b.ListadeBoletos.clear();
    // A title needs a header, a detail and a closing line. A file of header and detail alone gives
    // an empty list.
    if (linhas.size() < 3) return;
    static const std::pair<int, const char*> kEspecies[] = {{1, "DM"}, {2, "NP"}, {3, "CH"},  {4, "LC"}, {5, "RC"},
                                                            {8, "AS"}, {12, "DS"}, {31, "CC"}, {99, "OUT"}};
    // Skips the header and the last line, whatever that last line contains.
    for (size_t i = 1; i + 1 < linhas.size(); ++i) {
        const std::string_view l = linhas[i];
        // Other record types between the details are passed over without a title.
        if (Campo(l, 1, 1) != "1") continue;
        // The title joins the list before it is filled, so an error further down leaves it there
        // partly read.
        TREZoTitulo& t = b.AdicionarTitulo();
        DeLatin1(Campo(l, 38, 62), t.SeuNumero);
        // The number is read without the check digit: positions 63 to 72, ten digits.
        t.SetNossoNumero(Campo(l, 63, 62 + TamanhoMaximoNossoNum));
        t.SetCarteira(Campo(l, 107, 108));
        DeLatin1(Campo(l, 117, 126), t.NumeroDocumento);
        // A code that is not a number becomes 0, and a code missing from the table becomes "other
        // occurrences"; neither stops the reading.
        const TREZoTipoOcorrencia tipo = CodOcorrenciaToTipo(NumeroOu(Campo(l, 109, 110), 0));
        t.OcorrenciaOriginal.Tipo = tipo;
        // Reasons are kept for these three kinds. A settlement may carry codes in the same
        // columns, and they are not stored.
        if (tipo == 126 || tipo == 202 || tipo == oc::toRetornoRegistroRecusado) {
            // Four codes of four digits, at 378, 382, 386 and 390.
            for (int p = 378; p <= 390; p += 4) {
                const std::string m(Campo(l, p, p + 3));
                // An empty slot does not end the search: 9021 0000 9999 0000 yields two reasons.
                if (m == "0000") continue;
                // Code and text are added together, so the same index in both lists refers to the
                // same reason.
                t.MotivoRejeicaoComando().Add(m);
                t.DescricaoMotivoRejeicaoComando().Add(MotivoRejeicaoToDescricao(tipo, m));
            }
        }
        t.DataOcorrencia = LerDataCNAB(Campo(l, 111, 116));
        const int especie = NumeroOu(Campo(l, 174, 175), 0);
        // An unknown number leaves the species the title was created with.
        for (const auto& [n, e] : kEspecies)
            if (n == especie) t.EspecieDoc = e;
        // The second digit of the carteira gives the characteristic: 21 gives 1, and 1 - 1 = 0 is
        // the first value of the enumeration. With 20 the digit is 0 and the title keeps its
        // initial value. Unlike the reads by NumeroOu, this conversion has no fallback.
        const int carac = rtl::StrToInt(Campo(l, 108, 108));
        if (carac >= 1 && carac <= 4) t.CaracTitulo = static_cast<TREZoCaracTitulo>(carac - 1);
        // A date of zeros is not passed to the date reader, so the due date stays unset.
        if (LerNumeroCNAB(Campo(l, 147, 152)) != 0) t.SetVencimento(LerDataCNAB(Campo(l, 147, 152)));
        t.SetValorDocumento(LerValorLiquidacao(t, Campo(l, 153, 165)));
        // Amounts have two implied decimals: 0000000000350 is 3,50.
        t.ValorDespesaCobranca = LerValorCNAB(Campo(l, 176, 188));
        t.ValorAbatimento = LerValorCNAB(Campo(l, 228, 240));
        t.ValorDesconto = LerValorCNAB(Campo(l, 241, 253));
        t.ValorRecebido = LerValorLiquidacao(t, Campo(l, 254, 266));
        t.ValorMoraJuros = LerValorCNAB(Campo(l, 267, 279));
        t.ValorOutrosCreditos = LerValorCNAB(Campo(l, 280, 292));
        if (LerNumeroCNAB(Campo(l, 296, 301)) != 0) t.DataCredito = LerDataCNAB(Campo(l, 296, 301));
    }
}

// ---- Code tables ---------------------------------------------------------------------------

TREZoTipoOcorrencia TREZoBancoC6::CodOcorrenciaToTipo(int codigo) {
    TREZoTipoOcorrencia tipo;
    // The lookup fills tipo only when it succeeds, so the variable is not read on failure.
    return kTabelaC6.Tipo(c400, codigo, tipo) ? tipo : oc::toRetornoOutrasOcorrencias;
}

std::string TREZoBancoC6::TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) {
    int codigo;
    // A kind with no code gives "02", so the conversion is not reversible: code 1 becomes "other
    // occurrences", which comes back as "02".
    return kTabelaC6.Codigo(c400, tipo, codigo) ? ZN(codigo, 2) : "02";
}

std::string TREZoBancoC6::TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) {
    // Goes through the code, so a kind without one gets the text of 02, "Entrada Confirmada".
    const char* t = kTabelaC6.Texto(c400, rtl::StrToInt(TipoOcorrenciaToCod(tipo)));
    return t ? t : "";
}

TREZoTipoOcorrencia TREZoBancoC6::CodOcorrenciaRemessaToTipo(int codigo) {
    // Code 1 is not in the table and arrives here as the default, which mirrors the "01" written
    // for registration.
    return TipoDoCodigo(kRemessaC6, codigo, oc::toRemessaRegistrar);
}

std::string TREZoBancoC6::TipoOcorrenciaToCodRemessa(TREZoTipoOcorrencia tipo) {
    // Each kind occurs once in the table, so the first match is the only one. A second row with
    // the same kind would never be written.
    for (const auto& e : kRemessaC6)
        if (e.tipo == tipo) return ZN(e.codigo, 2);
    return "01";
}

std::string TREZoBancoC6::MotivoRejeicaoToDescricao(TREZoTipoOcorrencia tipo, const std::string& codigo) {
    const int n = NumeroOu(codigo, 0);
    // The kind's own list goes first because its wording may differ from the general one. A null
    // from both searches leads to the generic text below.
    if (const char* t = BuscarMotivo(kMotivosC6, tipo, n)) return t;
    if (const char* t = BuscarTexto(kMotivosC6Gerais, n)) return t;
    // The number is padded back to four digits: 9300 gives "9300 - Outros Motivos".
    return ZN(n, 4) + " - Outros Motivos";
}

}  // namespace quarv::boleto

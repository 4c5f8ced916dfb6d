#include "payments/boleto/banks/REZoBancoIndustrialBrasil.h"

#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/banks/REZoBancoComum.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"

namespace quarv::boleto {

namespace {

// The reasons of a refused write-off (126), instruction (202) and entry (247).
const TMotivoTipo kMotivosIndustrial[] = {
    {126, "05", "05 - Solicitação de baixa para título já baixado ou liquidado"},
    {126, "06", "06 - Solicitação de baixa para título não registrado no sistema"},
    {126, "08", "08 - Solicitação de baixa para título em float"},
    {202, "04", "04 - Data de vencimento não numérica ou inválida"},
    {202, "05", "05 - Data de Vencimento inválida ou fora do prazo mínimo"},
    {202, "14", "14 - Registro em duplicidade"},
    {202, "19", "19 - Data de desconto inválida ou maior que a data de vencimento"},
    {202, "20", "20 - Campo livre não informado"},
    {202, "21", "21 - Título não registrado no sistema"},
    {202, "22", "22 - Título baixado ou liquidado"},
    {202, "26", "26 - Espécie de documento inválida"},
    {202, "27", "27 - Instrução não aceita, por não ter sido emitida ordem de protesto ao cartório"},
    {202, "28", "28 - Título tem instrução de cartório ativa"},
    {202, "29", "29 - Título não tem instrução de carteira ativa"},
    {202, "30", "30 - Existe instrução de não protestar, ativa para o título"},
    {202, "36", "36 - Valor de permanência (mora) não numérico"},
    {202, "37", "37 - Título Descontado – Instrução não permitida para a carteira"},
    {202, "38", "38 - Valor do abatimento não numérico ou maior que a soma do valor do título permanência + multa"},
    {202, "39", "39 - Título em cartório"},
    {202, "40", "40 - Instrução recusada – Reprovado no Represamento para Análise"},
    {202, "44", "44 - Título zerado ou em branco; ou não numérico na remessa"},
    {202, "51", "51 - Tipo/Número de Inscrição Sacador/Avalista Inválido"},
    {202, "53", "53 - Prazo de vencimento do título excede ao da contratação"},
    {202, "57", "57 - Remessa contendo duas instruções incompatíveis – não protestar e dias de protesto ou prazo para protesto inválido"},
    {202, "AA", "AA - Serviço de cobrança inválido"},
    {202, "AE", "AE - Título não possui abatimento"},
    {202, "AG", "AG - Movimento não permitido – Título à vista ou contra apresentação"},
    {202, "AH", "AH - Cancelamento de valores inválidos"},
    {202, "AI", "AI - Nossa carteira inválida"},
    {202, "AK", "AK - Título pertence a outro cliente"},
    {202, "AU", "AU - Data da ocorrência inválida"},
    {202, "AY", "AY - Título deve estar em aberto e vencido para acatar protesto"},
    {202, "CB", "CB - Título possui protesto efetivado/a efetivar hoje"},
    {202, "CT", "CT - Título já baixado"},
    {202, "CW", "CW - Título já transferido"},
    {202, "DO", "DO - Título em Prejuízo"},
    {202, "JK", "JK - Produto não permite alteração de valor de título"},
    {202, "JQ", "JQ - Título em Correspondente – Não alterar Valor"},
    {202, "JS", "JS - Título possui Descontos/Abto/Mora/Multa"},
    {202, "JT", "JT - Título possui Agenda de Protesto/Devolução"},
    {247, "03", "03 - CEP inválido – Não temos cobrador – Cobrador não Localizado"},
    {247, "04", "04 - Sigla do Estado inválida"},
    {247, "05", "05 - Data de Vencimento inválida ou fora do prazo mínimo"},
    {247, "06", "06 - Código do Banco inválido"},
    {247, "08", "08 - Nome do sacado não informado"},
    {247, "10", "10 - Logradouro não informado"},
    {247, "14", "14 - Registro em duplicidade"},
    {247, "19", "19 - Data de desconto inválida ou maior que a data de vencimento"},
    {247, "20", "20 - Valor de IOF não numérico"},
    {247, "21", "21 - Movimento para título não cadastrado no sistema"},
    {247, "22", "22 - Valor de desconto + abatimento maior que o valor do título"},
    {247, "26", "26 - Espécie de documento inválida"},
    {247, "27", "27 - Data de emissão do título inválida"},
    {247, "28", "28 - Seu número não informado"},
    {247, "29", "29 - CEP é igual a espaço ou zeros; ou não numérico"},
    {247, "30", "30 - Valor do título não numérico ou inválido"},
    {247, "36", "36 - Valor de permanência (mora) não numérico "},
    {247, "37", "37 - Valor de permanência inconsistente, pois, dentro de um mês, será maior que o valor do título"},
    {247, "38", "38 - Valor de desconto/abatimento não numérico ou inválido"},
    {247, "39", "39 - Valor de abatimento não numérico"},
    {247, "42", "42 - Título já existente em nossos registros. Nosso número não aceito "},
    {247, "43", "43 - Título enviado em duplicidade nesse movimento"},
    {247, "44", "44 - Título zerado ou em branco; ou não numérico na remessa"},
    {247, "46", "46 - Título enviado fora da faixa de Nosso Número, es1ipulada para o cliente."},
    {247, "51", "51 - Tipo/Número de Inscrição Sacador/Avalista Inválido"},
    {247, "52", "52 - Sacador/Avalista não informado"},
    {247, "53", "53 - Prazo de vencimento do título excede ao da contratação"},
    {247, "54", "54 - Banco informado não é nosso correspondente 140-142"},
    {247, "55", "55 - Banco correspondente informado não cobra este CEP ou não possui faixas de CEP cadastradas"},
    {247, "56", "56 - Nosso número no correspondente não foi informado"},
    {247, "57", "57 - Remessa contendo duas instruções incompatíveis – não protestar e dias de protesto ou prazo para protesto inválido."},
    {247, "58", "58 - Entradas Rejeitadas – Reprovado no Represamento para Análise"},
    {247, "60", "60 - CNPJ/CPF do sacado inválido – título recusado"},
    {247, "87", "87 - Excede Prazo máximo entre emissão e vencimento"},
    {247, "AA", "AA - Serviço de cobrança inválido"},
    {247, "AB", "AB - Serviço de \"0\" ou \"5\" e banco cobrador <> zeros"},
    {247, "AE", "AE - Título não possui abatimento"},
    {247, "AG", "AG - Movto não permitido para título À Vista/Contra Apresentação"},
    {247, "AH", "AH - Cancelamento de Valores Inválidos"},
    {247, "AI", "AI - Nossa carteira inválida"},
    {247, "AJ", "AJ - Modalidade com bancos correspondentes inválida"},
    {247, "AK", "AK - Título pertence a outro cliente"},
    {247, "AL", "AL - Sacado impedido de entrar nesta cobrança"},
    {247, "AT", "AT - Valor Pago Inválido"},
    {247, "AU", "AU - Data da ocorrência inválida"},
    {247, "AV", "AV - Valor da tarifa de cobrança inválida"},
    {247, "AX", "AX - Título em pagamento parcial"},
    {247, "AY", "AY - Título em Aberto e Vencido para acatar protestol"},
    {247, "BA", "BA - Banco Correspondente Recebedor não é o Cobrador Atual"},
    {247, "BB", "BB - Título deve estar em cartório para baixar"},
    {247, "BC", "BC - Análise gerencial-sacado inválido p/operação crédito"},
    {247, "BD", "BD - Análise gerencial-sacado inadimplente"},
    {247, "BE", "BE - Análise gerencial-sacado difere do exigido"},
    {247, "BF", "BF - Análise gerencial-vencto excede vencto da operação de crédito"},
    {247, "BG", "BG - Análise gerencial-sacado com baixa liquidez"},
    {247, "BH", "BH - Análise gerencial-sacado excede concentração"},
    {247, "CC", "CC - Valor de iof incompatível com a espécie documento"},
    {247, "CD", "CD - Efetivação de protesto sem agenda válida"},
    {247, "CE", "CE - Título não aceito - pessoa física"},
    {247, "CF", "CF - Excede prazo máximo da entrada ao vencimento"},
    {247, "CG", "CG - Título não aceito – por análise gerencial"},
    {247, "CH", "CH - Título em espera – em análise pelo banco"},
    {247, "CJ", "CJ - Análise gerencial-vencto do titulo abaixo przcurto"},
    {247, "CK", "CK - Análise gerencial-vencto do titulo abaixo przlongo"},
    {247, "CS", "CS - Título rejeitado pela checagem de duplicatas"},
    {247, "DA", "DA - Análise gerencial – Entrada de Título Descontado com limite cancelado"},
    {247, "DB", "DB - Análise gerencial – Entrada de Título Descontado com limite vencido"},
    {247, "DC", "DC - Análise gerencial - cedente com limite cancelado"},
    {247, "DD", "DD - Análise gerencial – cedente é sacado e teve seu limite cancelado"},
    {247, "DE", "DE - Análise gerencial - apontamento no Serasa"},
    {247, "DG", "DG - Endereço sacador/avalista não informado"},
    {247, "DH", "DH - Cep do sacador/avalista não informado"},
    {247, "DI", "DI - Cidade do sacador/avalista não informado"},
    {247, "DJ", "DJ - Estado do sacador/avalista inválido ou n informado"},
    {247, "DM", "DM - Cliente sem Código de Flash cadastrado no cobrador"},
    {247, "DN", "DN - Título Descontado com Prazo ZERO – Recusado"},
    {247, "DP", "DP - Data de Referência menor que a Data de Emissão do Título"},
    {247, "DT", "DT - Nosso Número do Correspondente não deve ser informado"},
    {247, "EB", "EB - HSBC não aceita endereço de sacado com mais de 38 caracteres"},
    {247, "G1", "G1 - Endereço do sacador incompleto ( lei 12.039)"},
    {247, "G2", "G2 - Sacador impedido de movimentar"},
    {247, "G3", "G3 - Concentração de cep não permitida"},
    {247, "G4", "G4 - Valor do título não permitido"},
    {247, "HA", "HA - Serviço e Modalidade Incompatíveis"},
    {247, "HB", "HB - Inconsistências entre Registros Título e Sacador"},
    {247, "HC", "HC - Ocorrência não disponível"},
    {247, "HD", "HD - Título com Aceite"},
    {247, "HF", "HF - Baixa Liquidez do Sacado"},
    {247, "HG", "HG - Sacado Informou que não paga Boletos"},
    {247, "HH", "HH - Sacado não confirmou a Nota Fiscal"},
    {247, "HI", "HI - Checagem Prévia não Efetuada"},
    {247, "HJ", "HJ - Sacado desconhece compra e Nota Fiscal"},
    {247, "HK", "HK - Compra e Nota Fiscal canceladas pelo sacado"},
    {247, "HL", "HL - Concentração além do permitido pela área de Crédito"},
    {247, "HM", "HM - Vencimento acima do permitido pelo área de Crédito"},
    {247, "HN", "HN - Excede o prazo limite da operação"},
    {247, "IX", "IX - Título de Cartão de Crédito não aceita instruções"},
    {247, "JB", "JB - Título de Cartão de Crédito inválido para o Produto"},
    {247, "JC", "JC - Produto somente para Cartão de Crédito"},
    {247, "JH", "JH - CB Direta com operação de Desconto Automático"},
    {247, "JI", "JI - Espécie de Documento incompatível para produto de Cartão de Crédito"},
};


const char* EspecieIndustrial(const std::string& e) {
    static const struct {
        const char *especie, *codigo;
    } k[] = {{"DM", "01"}, {"NP", "02"}, {"CHQ", "03"}, {"LC", "04"}, {"RC", "05"},
             {"AS", "08"}, {"DS", "12"}, {"CC", "31"},  {"OUT", "99"}};
    for (const auto& x : k)
        if (e == x.especie) return x.codigo;
    return nullptr;
}

}  // namespace

TREZoBancoIndustrialBrasil::TREZoBancoIndustrialBrasil(TREZoBanco* banco) : TREZoBancoClass(banco) {
    Nome = "BCO INDUSTRIAL";
    Numero = 604;
    Digito = 1;
    TamanhoMaximoNossoNum = 10;
    TamanhoAgencia = 4;
    TamanhoConta = 7;
    TamanhoCarteira = 3;
}

std::string TREZoBancoIndustrialBrasil::GetLocalPagamento() { return "Pagavel em qualquer banco até o vencimento."; }

std::string TREZoBancoIndustrialBrasil::GetCarteiraCampoLivre(TREZoTitulo& t) {
    // The engine holds a numeric carteira zero-filled ("004"): its number counts.
    const std::string c = t.GetCarteira();
    const int n = rtl::IsDigits(c) ? Inteiro(c) : -1;
    if (c == "D" || n == 4) return "110";
    if (n == 6) return "121";
    return c;
}

// Over agency, carteira and number; the letter carteira "D" counts as the
// 110 it stands for, the digit having no value for a letter.
std::string TREZoBancoIndustrialBrasil::CalcularDigitoNossoNumero(TREZoTitulo& t) {
    const std::string carteira = rtl::IsDigits(t.GetCarteira()) ? t.GetCarteira() : GetCarteiraCampoLivre(t);
    return DigitoModulo10(Cedente().GetAgencia() + carteira + ZT(t.GetNossoNumero(), 10));
}

std::string TREZoBancoIndustrialBrasil::MontarCampoLivre(TREZoTitulo& t) {
    const TREZoCedente& c = Cedente();
    return CampoLivreConferido(ZT(c.GetAgencia(), 4) + ZT(GetCarteiraCampoLivre(t), 3) + ZT(c.Operacao, 7) +
                                   ZT(t.GetNossoNumero(), 10) + CalcularDigitoNossoNumero(t),
                               t);
}

std::string TREZoBancoIndustrialBrasil::MontarCampoNossoNumero(TREZoTitulo& t) {
    if (t.GetCarteira() != "121" && t.GetCarteira() != "110")
        throw rtl::Exception("Carteira Inválida.\r\nUtilize \"121 ou 110\"");
    const TREZoCedente& c = Cedente();
    return c.GetAgencia() + c.AgenciaDigito + "/" + t.GetCarteira() + "/" + ZT(t.GetNossoNumero(), 10) + "-" +
           CalcularDigitoNossoNumero(t);
}

std::string TREZoBancoIndustrialBrasil::MontarCampoCodigoCedente(TREZoTitulo&) {
    const TREZoCedente& c = Cedente();
    return c.GetAgencia() + c.AgenciaDigito + "/" + c.CodigoCedente;
}

// ---- CNAB 400 ------------------------------------------------------------------------------

void TREZoBancoIndustrialBrasil::GerarRegistroHeader400(int, TListaRegistros& linhas) {
    linhas.push_back(MaiusculasLatin1(Header400Remessa(Cedente().CodigoCedente, Cedente().Nome, 604, Nome)));
}

// Record "1", then the guarantor's "5" and the NF-e "4" records.
void TREZoBancoIndustrialBrasil::GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) {
    const TREZoCedente& c = Cedente();
    const TREZoSacado& s = t.Sacado();
    const TREZoSacadoAvalista& av = s.SacadoAvalista();
    const rtl::TDateTime venc = t.GetVencimento();
    const bool avalista = !rtl::Trim(av.CNPJCPF).empty();
    const std::string inscricao = avalista ? (av.Pessoa == pFisica ? "03" : "04")
                                           : (c.GetTipoInscricao() == pFisica ? "01" : "02");
    // A fixed fine is an amount: its cents; a percentage with four decimals.
    std::string codigoMulta = "0", valorMulta = std::string(13, '0');
    if (t.MultaValorFixo) {
        codigoMulta = "1";
        valorMulta = CemVezesNoCampo(t.PercentualMulta, 13, t, "multa");
    } else if (t.PercentualMulta > 0) {
        codigoMulta = "2";
        valorMulta = NumeroNoCampo(t.PercentualMulta.Raw(), 13, t, "multa");
    }
    const int carteira = Inteiro(t.GetCarteira());
    const char* codigoCarteira = carteira == 4 || carteira == 110 ? "4" : carteira == 6 || carteira == 121 ? "6" : "0";
    const char* especie = EspecieIndustrial(t.EspecieDoc);
    int64_t diasProtesto = t.GetDiasDeProtesto();
    if (diasProtesto == 0 && t.GetDataProtesto() > 0) diasProtesto = rtl::DaysBetween(venc, t.GetDataProtesto());
    const std::string protesto =
        diasProtesto > 0 ? ContagemEm(diasProtesto, 2, "[" + t.GetNossoNumero() + "] Dias de protesto excedem o campo")
                         : "00";
    TRegistroCNAB r(400);
    r.L("1").L(inscricao).L(DigitosZT(avalista ? av.CNPJCPF : c.GetCNPJCPF(), 14)).X(c.CodigoCedente, 20);
    r.X(t.SeuNumero, 25).L(NumeroEm(t.GetNossoNumero(), 10)).L(CalcularDigitoNossoNumero(t)).Brancos(13).Brancos(3);
    r.L(codigoMulta).L(valorMulta).L(InteiroDeDigitos(valorMulta) > 0 ? "01" : "00").Brancos(2).L(codigoCarteira);
    r.L(CodigoDoTipo(kMovimentosIndustrialPine, t.OcorrenciaOriginal.Tipo, "01")).X(t.NumeroDocumento, 10);
    r.Data(venc, false).L(CentavosNoCampo(t.GetValorDocumento(), 13, t, "documento")).L("604").L("0000").L("0");
    r.X(especie ? especie : t.EspecieDoc, 2).L(t.Aceite == 0 ? "A" : "N").Data(t.DataDocumento, false);
    r.L(diasProtesto > 0 ? "00" : "10").L("00").L(CemVezesNoCampo(t.ValorMoraJuros, 13, t, "juros"));
    r.Data(t.DataDesconto, false).L(CentavosNoCampo(t.ValorDesconto, 13, t, "desconto"));
    r.L(CentavosNoCampo(t.ValorIOF, 13, t, "IOF")).L(CentavosNoCampo(t.ValorAbatimento, 13, t, "abatimento"));
    r.L(s.Pessoa == pFisica ? "01" : "02").L(DigitosZT(s.CNPJCPF, 14)).X(SemAcentos(s.NomeSacado), 30).Brancos(10);
    r.X(SemAcentos(EnderecoNoCampo(s.Logradouro, " " + s.Numero + " " + s.Complemento, 40)), 40);
    r.X(SemAcentos(s.Bairro), 12);
    r.L(DigitosZT(s.CEP, 8)).X(SemAcentos(s.Cidade), 15).X(SemAcentos(s.UF), 2);
    r.ZT(ParaLatin1(av.NomeAvalista), 30, ' ').Brancos(10).L(protesto).L("0");
    r.Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    // The detail is checked whole before it joins the file; a companion record
    // refused takes the title's records out again.
    const size_t antes = linhas.size();
    linhas.push_back(MaiusculasLatin1(std::move(r.Texto())));
    try {
        GerarRegistroTipo5(t, linhas);
        if (!t.ListaDadosNFe.empty()) GerarRegistrosNFe(t, linhas);
    } catch (...) {
        linhas.resize(antes);
        throw;
    }
}

void TREZoBancoIndustrialBrasil::GerarRegistroTipo5(TREZoTitulo& t, TListaRegistros& linhas) {
    const TREZoSacadoAvalista& av = t.Sacado().SacadoAvalista();
    if (rtl::Trim(av.CNPJCPF).empty()) return;
    linhas.push_back(MaiusculasLatin1(
        RegistroAvalista400(av, av.Pessoa == pFisica ? "03" : "04", static_cast<int64_t>(linhas.size()) + 1, true)));
}

void TREZoBancoIndustrialBrasil::GerarRegistrosNFe(TREZoTitulo& t, TListaRegistros& linhas) {
    RegistrosNFe400(t, linhas);
}

// ---- CNAB 400 return -----------------------------------------------------------------------

void TREZoBancoIndustrialBrasil::LerRetorno400(const TLinhasRetorno& linhas) {
    TREZoBoleto& b = Boleto();
    TREZoCedente& c = Cedente();
    const std::string_view h = linhas.empty() ? std::string_view() : linhas[0];
    if (NumeroOu(Sub(h, 77, 79), -1) != Numero)
        throw rtl::Exception(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
    const std::string_view l1 = linhas.size() > 1 ? linhas[1] : std::string_view();
    b.DataArquivo = LerDataCNAB(Sub(h, 95, 100));
    const std::string codigo = DeLatin1(Sub(l1, 18, 37));
    if (b.LeCedenteRetorno) {
        c.Nome = rtl::Trim(DeLatin1(Sub(h, 47, 76)));
        c.SetCNPJCPF(rtl::Trim(Sub(l1, 4, 17)));
        c.CodigoCedente = rtl::Trim(codigo);
    }
    if (rtl::Trim(c.CodigoCedente) != rtl::Trim(codigo))
        throw rtl::Exception(rtl::Format("O Código de cedente do arquivo %s não é o mesmo do componente %s.",
                                         {codigo, c.CodigoCedente}));
    c.SetTipoInscricao(NumeroOu(Sub(l1, 2, 3), 0) == 1 ? pFisica : pJuridica);
    b.ListadeBoletos.clear();
    for (size_t i = 1; i + 1 < linhas.size(); ++i) {
        const std::string_view l = linhas[i];
        if (Campo(l, 1, 1) != "1") continue;
        TREZoTitulo& t = b.AdicionarTitulo();
        DeLatin1(Campo(l, 38, 62), t.SeuNumero);
        DeLatin1(Campo(l, 117, 126), t.NumeroDocumento);
        LerDetalheOriginalIndustrial(*this, t, l, "OUT");
        t.ValorIOF = LerValorCNAB(Campo(l, 215, 227));
    }
}

// ---- Code tables ---------------------------------------------------------------------------

TREZoTipoOcorrencia TREZoBancoIndustrialBrasil::CodOcorrenciaToTipo(int codigo) {
    return TipoOriginalIndustrial(codigo);
}

std::string TREZoBancoIndustrialBrasil::TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) {
    return DescricaoOriginalIndustrial(tipo);
}

std::string TREZoBancoIndustrialBrasil::CodMotivoToDescricao(TREZoTipoOcorrencia tipo, const std::string& motivo) {
    return MotivoDosRecusados(kMotivosIndustrial, tipo, motivo);
}

}  // namespace quarv::boleto

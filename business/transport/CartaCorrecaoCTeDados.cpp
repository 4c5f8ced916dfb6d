/*
 * Holds the data side of the CT-e correction letter: the catalogue of groups and fields that may
 * be named in a correction, and the module that keeps the letters with their items. The list
 * functions turn the catalogue into lines of tag and description, and TagItemCartaCorrecao cuts
 * such a line back to its tag. In the module a letter is identified by the CT-e's ID and its own
 * NUMERO, and its items by these two plus ITEM. A new or scrolled letter leads to abrirItens,
 * which loads its items and refreshes FMaiorItem, the counter from which new items are numbered.
 * FIDConhecimento must be set before a letter is begun.
 */
#include "business/transport/CartaCorrecaoCTeDados.h"

#include <cmath>

#include "common/Parametro.h"
#include "common/TransacaoPropria.h"
#include "common/UnitDados.h"
#include "fiscal/dfe/pcnGerador.h"
#include "framework/CadastrosBasicos.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Strings.h"

namespace quarv {

using db::TFieldType;

// One string made of adjacent literals that are cut in the middle of sentences, so the space at
// the end or start of a piece is part of the text and must survive an edit. Paragraphs are parted
// by a carriage return alone, two after the introduction and one before items II and III; code
// that shows or sends the text has to cope with that.
const char* const AvisoCartaCorrecaoCTe =
    "A Carta de Correção é disciplinada pelo Art. 58-B do Convênio/SINIEF 06/89: Fica permitida a utilização de "
    "carta de correção, para regularização de erro ocorrido na emissão de documentos fiscais relativos à prestação "
    "de serviço de transporte, desde que o erro não esteja relacionado com:\r\rI - as variáveis que determinam o "
    "valor do imposto tais como: base de cálculo, alíquota, diferença de preço, quantidade, valor da prestação;\rII "
    "- a correção de dados cadastrais que implique mudança do emitente, tomador, remetente ou do destinatário;\rIII "
    "- a data de emissão ou de saída.";

namespace {

// A field of a group: the XML tag and the Portuguese text shown beside it. Both point to string
// literals, which live as long as the program, so nothing here is owned or freed.
struct TCampoCartaCTe {
    const char* Tag;
    const char* Descricao;
};

// A group of the layout with the fields that can be corrected in it. Lookups compare only Tag;
// Descricao serves display alone. Campos may be empty, as in ICMS or infDoc, for groups that
// merely contain other groups.
struct TGrupoCartaCTe {
    const char* Tag;
    const char* Descricao;
    std::vector<TCampoCartaCTe> Campos;
};

// Groups whose tag repeats (the units and seals of each kind of document)
// offer the fields of the first one.
const std::vector<TGrupoCartaCTe>& catalogoCartaCTe() {
    // Built on the first call and kept for the rest of the run, so the reference returned stays
    // valid and later calls cost nothing. The order of the entries is the order in which the lists
    // offer them, and for a repeated tag it also decides which entry supplies the fields. A new
    // group therefore goes where the user should find it, and a changed field of a repeated tag
    // has to be changed in its first entry to have an effect on the field list.
    static const std::vector<TGrupoCartaCTe> grupos = {
    {"infCte", "Informações do CT-e", {{"versao", "Versão do leiaute"}, {"Id", "Identificador da tag a ser assinada"}}},
    {"ide", "Identificação do CT-e", {{"cUF", "Código da UF do emitente do CT-e"}, {"cCT", "Código de numérico que compõe a Chave de Acesso"}, {"CFOP", "Código Fiscal de Operações e Prestações"}, {"natOp", "Natureza da Operação"}, {"forPag", "Forma de pagamento do serviço"}, {"mod", "Modelo do documento fiscal"}, {"serie", "Série do CT-e"}, {"nCT", "Número do CT-e"}, {"dhEmi", "Data e hora e emissão do CT-e"}, {"tpImp", "Formato de impressão do DACTE"}, {"tpEmis", "Forma de emissão do CT-e"}, {"cDV", "Dígito verificador da chave de acesso do CT-e"}, {"tpAmb", "Tipo do Ambiente"}, {"tpCTe", "Tipo do CT-e"}, {"procEmi", "Identificador do processo de emissão do CT-e"}, {"verProc", "Versão do processo de emissão"}, {"refCTE", "Chave de acesso do CT-e referenciado"}, {"cMunEnv", "Código do Município de envio do CT-e (de onde o documento foi transmitido)"}, {"xMunEnv", "Nome do Município de envio do CT-e (de onde o documento foi transmitido)"}, {"UFEnv", "Sigla da UF de envio do CT-e (de onde o documento foi transmitido)"}, {"modal", "Modal"}, {"tpServ", "Tipo do Serviço"}, {"cMunIni", "Código do Município de início da prestação"}, {"xMunIni", "Nome do Município do início da prestação"}, {"UFIni", "UF do início da prestação"}, {"cMunFim", "Código do Município do término da prestação"}, {"xMunFim", "Nome do Município do término da prestação"}, {"UFFim", "UF do término da prestação"}, {"retira", "Indicador se o recebedor retira no aeroporto, filial, porto ou estação de destino"}, {"xDetRetira", "Detalhes da retirada"}, {"dhCont", "Data e Hora da entrada em contingência"}, {"xJust", "Justificativa da entrada em contingência"}}},
    {"toma03", "Indicador do \"papel\" do tomador do serviço no CT-e", {{"toma", "Tomador do Serviço"}}},
    {"toma4", "Indicador do \"papel\" do tomador do serviço no CT-e", {{"toma", "Tomador do Serviço"}, {"CNPJ", "Número do CNPJ"}, {"CPF", "Número do CPF"}, {"IE", "Inscrição Estadual"}, {"xNome", "Razão Social ou Nome"}, {"xFant", "Nome Fantasia"}, {"fone", "Telefone"}, {"email", "Endereço de email"}}},
    {"enderToma", "Dados do endereço do tomador", {{"xLgr", "Logradouro"}, {"nro", "Número"}, {"xCpl", "Complemento"}, {"xBairro", "Bairro"}, {"cMun", "Código do município (utilizar a tabela do IBGE)"}, {"xMun", "Nome do município"}, {"CEP", "CEP"}, {"UF", "Sigla da UF"}, {"cPais", "Código do País"}, {"xPais", "Nome do País"}}},
    {"compl", "Dados complementares do CT-e para fins operacionais ou comerciais", {{"xCaracAd", "Característica adicional do transporte"}, {"xCaracSer", "Característica adicional do serviço"}, {"xEmi", "Funcionário emissor do CTe"}, {"origCalc", "Municípo de origem para efeito de cálculo do frete"}, {"destCalc", "Município de destino para efeito de cálculo do frete"}, {"xObs", "Observações Gerais"}}},
    {"fluxo", "Previsão do fluxo da carga", {{"xOrig", "Sigla ou código interno da Filial/Porto/Estação/Aeroporto de Origem"}, {"xDest", "Sigla ou código interno da Filial/Porto/Estação/Aeroporto de Destino"}, {"xRota", "Código da Rota de Entrega"}}},
    {"pass", "Passagem", {{"xPass", "Sigla ou código interno da Filial/Portao/Estação/Aeroporto de Passagem"}}},
    {"Entrega", "Informações ref. a previsão de entrega", {}},
    {"semData", "Entrega sem data definida", {{"tpPer", "Tipo de data/período programado para entrega"}}},
    {"comData", "Entrega com data definida", {{"tpPer", "Tipo de data/período programado para entrega"}, {"dProg", "Data programada"}}},
    {"noPeriodo", "Entrega no período definido", {{"tpPer", "Tipo período"}, {"dIni", "Data inicial"}, {"dFim", "Data final"}}},
    {"semHora", "Entrega sem hora definida", {{"tpHor", "Tipo de hora"}}},
    {"comHora", "Entrega com hora definida", {{"tpHor", "Tipo de hora"}, {"hProg", "Hora programada"}}},
    {"noInter", "Entrega no intervalo de horário definido", {{"tpHor", "Tipo de hora"}, {"hIni", "Hora inicial"}, {"hFim", "Hora final"}}},
    {"ObsCont", "Campo de uso livre do contribuinte", {{"xCampo", "Identificação do campo"}, {"xTexto", "Conteúdo do campo"}}},
    {"ObsFisco", "Campo de uso livre do contribuinte", {{"xCampo", "Identificação do campo"}, {"xTexto", "Conteúdo do campo"}}},
    {"emit", "Identificação do Emitente do CT-e", {{"CNPJ", "CNPJ do emitente"}, {"IE", "Inscrição Estadual do Emitente"}, {"xNome", "Razão social ou NOme do emitente"}, {"xFant", "Nome fantasia"}}},
    {"enderEmit", "Endereço do emitente", {{"xLgr", "Logradouro"}, {"nro", "Número"}, {"xCpl", "Complemento"}, {"xBairro", "Bairro"}, {"cMun", "Código do município (utilizar a tabela do IBGE"}, {"xMun", "Nome do município"}, {"CEP", "CEP"}, {"UF", "Sigla da UF"}, {"fone", "Telefone"}}},
    {"rem", "Informações do Remetente das mercadorias transportadas pelo CT-e", {{"CNPJ", "CNPJ do remtente"}, {"CPF", "CPF do remetente"}, {"IE", "Inscrição estadual do remetente"}, {"xNome", "Nome ou Razão Social do remetente"}, {"xFant", "Nome fantasia"}, {"fone", "Telefone"}, {"email", "E-mail do remetente"}}},
    {"enderReme", "Dados do endereço", {{"xLgr", "Logradouro"}, {"nro", "Número"}, {"xCpl", "Complemento"}, {"xBairro", "Bairro"}, {"cMun", "Código do município (utilizar a tabela do IBGE)"}, {"xMun", "Nome do município"}, {"CEP", "CEP"}, {"UF", "Sigla da UF"}, {"cPais", "Código do País"}, {"xPais", "Nome do País"}}},
    {"locColeta", "Local da coleta", {{"CNPJ", "CNPJ do responsável pela coleta"}, {"CPF", "CPF do responsável pela coleta"}, {"xNome", "Nome ou Razão Social do responsável pela coleta"}, {"xLgr", "Logradouro"}, {"nro", "Número"}, {"xCpl", "Complemento"}, {"xBairro", "Bairro"}, {"cMun", "Código do município (utilizar a tabela do IBGE)"}, {"xMun", "Nome do município"}, {"UF", "Sigla da UF"}}},
    {"exped", "Informações do expedidor da carga", {{"CNPJ", "CNPJ do expedidor"}, {"CPF", "CPF do expedidor"}, {"IE", "Inscrição Estadual do expedidor"}, {"xNome", "Nome ou Razão Social do expedidor"}, {"fone", "Telefone"}, {"email", "E-mail"}}},
    {"enderExped", "Dados do endereço do expedidor", {{"xLgr", "Logradouro"}, {"nro", "Número"}, {"xCpl", "Complemento"}, {"xBairro", "Bairro"}, {"cMun", "Código do município (utilizar a tabela do IBGE)"}, {"xMun", "Nome do município"}, {"CEP", "CEP"}, {"UF", "Sigla da UF"}, {"cPais", "Código do País"}, {"xPais", "Nome do País"}}},
    {"receb", "Informações do recebedor da carga", {{"CNPJ", "CNPJ do recebedor"}, {"CPF", "CPF do recebedor"}, {"IE", "Inscrição Estadual do recebedor"}, {"xNome", "Nome ou Razão Social do recebedor"}, {"fone", "Telefone"}, {"email", "E-mail"}}},
    {"enderReceb", "Dados do endereço do recebedor", {{"xLgr", "Logradouro"}, {"nro", "Número"}, {"xCpl", "Complemento"}, {"xBairro", "Bairro"}, {"cMun", "Código do município (utilizar a tabela do IBGE)"}, {"xMun", "Nome do município"}, {"CEP", "CEP"}, {"UF", "Sigla da UF"}, {"cPais", "Código do País"}, {"xPais", "Nome do País"}}},
    {"dest", "Informações do destinatário do CT-e", {{"CNPJ", "CNPJ do destinatário"}, {"CPF", "CPF do destinatário"}, {"IE", "Inscrição Estadual do destinatário"}, {"xNome", "Nome ou Razão Social do destinatário"}, {"fone", "Telefone"}, {"ISUF", "Inscrição na SUFRAMA"}, {"email", "E-mail"}}},
    {"enderDest", "Dados do endereço do destinatário", {{"xLgr", "Logradouro"}, {"nro", "Número"}, {"xCpl", "Complemento"}, {"xBairro", "Bairro"}, {"cMun", "Código do município (utilizar a tabela do IBGE)"}, {"xMun", "Nome do município"}, {"CEP", "CEP"}, {"UF", "Sigla da UF"}, {"cPais", "Código do País"}, {"xPais", "Nome do País"}}},
    {"locEnt", "Local de entrega constante na Nota Fiscal", {{"CNPJ", "CNPJ do responsável pela entrega"}, {"CPF", "CPF do responsável pela entrega"}, {"xNome", "Nome ou Razão Social do responsável pela entrega"}, {"xLgr", "Logradouro"}, {"nro", "Número"}, {"xCpl", "Complemento"}, {"xBairro", "Bairro"}, {"cMun", "Código do município (utilizar a tabela do IBGE)"}, {"xMun", "Nome do município"}, {"UF", "Sigla da UF"}}},
    {"vPrest", "Valores da prestação de serviço", {{"vTPrest", "Valor total da prestação do serviço"}, {"vRec", "Valor a receber"}}},
    {"Comp", "Componentes do valor da prestação de serviço", {{"xNome", "Nome do componente"}, {"vComp", "Valor do componente"}}},
    {"imp", "Informações relativas aos impostos", {{"vTotTrib", "Valor de tributos federais, estaduais e municipais"}, {"infAdFisco", "Informações adicionais de interesse do fisco"}}},
    {"ICMS", "Informações relativas ao ICMS", {}},
    {"ICMS00", "Prestação sujeito à tributação normal do ICMS", {{"CST", "Classificação Tributária do Serviço"}, {"vBC", "Valor da base de cálculo do ICMS"}, {"pICMS", "Alíquota do ICMS"}, {"vICMS", "Valor do ICMS"}}},
    {"ICMS20", "Prestação sujeito à tributação com redução da base de cálculo do ICMS", {{"CST", "Classificação Tributária do Serviço"}, {"pRedBC", "Percentual de redução da base de cálculo"}, {"vBC", "Valor da base de cálculo do ICMS"}, {"pICMS", "Alíquota do ICMS"}, {"vICMS", "Valor do ICMS"}}},
    {"ICMS45", "ICMS isento, não tributado ou diferido", {{"CST", "Classificação Tributária do Serviço"}}},
    {"ICMS60", "Tributação pelo ICMS60 - ICMS cobrado por substituição tributária. Responsabilidade do recolhimento do ICMS atribuído ao tomador ou 3º por ST", {{"CST", "Classificação Tributária do Serviço"}, {"vBCSTRet", "Valor da base de cálculo do ICMS ST retido"}, {"vICMSSTRet", "Valor do ICMS ST retido"}, {"pICMSSTRet", "Alíquota do ICMS"}, {"vCred", "Valor do crédito outorgado/presumido"}}},
    {"ICMS90", "ICMS Outros", {{"CST", "Classificação Tributária do Serviço"}, {"pRedBC", "Percentual de redução da base de cálculo"}, {"vBC", "Valor da base de cálculo do ICMS"}, {"pICMS", "Alíquota do ICMS"}, {"vICMS", "Valor do ICMS"}, {"vCred", "Valor do crédito outorgado/presumido"}}},
    {"ICMSOutraUF", "ICMS devido à UF de origem da prestação, quando diferente da UF do emitente", {{"CST", "Classificação Tributária do Serviço"}, {"pRedBCOutraUF", "Percentual de redução da base de cálculo"}, {"vBCOutraUF", "Valor da base de cálculo do ICMS"}, {"pICMSOutraUF", "Alíquota do ICMS"}, {"vICMSOutraUF", "Valor do ICMS"}}},
    {"ICMSSN", "Simples Nacional", {{"indSN", "Indica se o contribuinte é Simples Nacional 1=Sim"}}},
    {"infCTeNorm", "Grupo de informações do CT-e NOrmal e Substituto", {}},
    {"infCarga", "Informações da Carga do CT-e", {{"vCarga", "Valor total da carga"}, {"proPred", "Produto predominante"}, {"xOutCat", "Outras características da carga"}}},
    {"infQ", "Informações de quantidade da carga do CT-e", {{"cUnid", "Código da Unidade de Medida"}, {"tpMed", "Tipo da Medida"}, {"qCarga", "Quantidade"}}},
    {"infDoc", "Informações dos documentos transportados pelo CT-e Opcional para Redespacho Intermediário e Serviço vinculado a multimodal", {}},
    {"infNF", "Informações das NF", {{"nRoma", "Número do romaneio da NF"}, {"nPed", "Número do Pedido da NF"}, {"mod", "Modelo da Nota Fiscal"}, {"serie", "Série"}, {"nDoc", "Número"}, {"dEmi", "Data de Emissão"}, {"vBC", "Valor da base de cálculo do ICMS"}, {"vICMS", "Valor total do ICMS"}, {"vBCST", "Valor da base de cálculo do ICMS ST"}, {"vST", "Valor total do ICMS ST"}, {"vProd", "Valor total dos produtos"}, {"vNF", "Valor total da NF"}, {"nCFOP", "CFOP predominante"}, {"nPeso", "Peso total em Kg"}, {"PIN", "PIN SUFRAMA"}, {"dPrev", "Data prevista de entrega"}}},
    {"infUnidTransp", "Informações das Unidades de Transporte (Carreta/Reboque/Vagão)", {{"tpUnidTransp", "Tipo da Unidade de Transporte"}, {"idUnidTransp", "Identificação da Unidade de Transporte"}, {"qtdRat", "Quantidade rateada (Peso, Volume)"}}},
    {"lacUnidTransp", "Lacres das Unidades de Transporte", {{"nLacre", "Número do lacre"}}},
    {"infUnidCarga", "Informações das Unidades de Carga (Containeres/ULD/Outros)", {{"tpUnidCarga", "Tipo da Unidade de Carga"}, {"idUnidCarga", "Identificação da Unidade de Carga"}, {"qtdRat", "Quantidade rateada (Peso, Volume)"}}},
    {"lacUnidCarga", "Lacres das Unidades de Carga", {{"nLacre", "Número do lacre"}}},
    {"infUnidCarga", "Informações das Unidades de Carga (Containeres/ULD/Outros)", {{"tpUnidCarga", "Tipo da Unidade de Carga"}, {"idUnidCarga", "Identificação da Unidade de Carga"}, {"qtdRat", "Quantidade rateada (Peso, Volume)"}}},
    {"lacUnidCarga", "Lacres das Unidades de Carga", {{"nLacre", "Número do lacre"}}},
    {"infNFe", "Informações das NF-e", {{"chave", "Chave de acesso da NF-e"}, {"PIN", "PIN SUFRAMA"}, {"dPrev", "Data prevista de entrega"}}},
    {"infUnidTransp", "Informações das Unidades de Transporte (Carreta/Reboque/Vagão)", {{"tpUnidTransp", "Tipo da Unidade de Transporte"}, {"idUnidTransp", "Identificação da Unidade de Transporte"}, {"qtdRat", "Quantidade rateada (Peso, Volume)"}}},
    {"lacUnidTransp", "Lacres das Unidades de Transporte", {{"nLacre", "Número do lacre"}}},
    {"infUnidCarga", "Informações das Unidades de Carga (Containeres/ULD/Outros", {{"tpUnidCarga", "Tipo da Unidade de Carga"}, {"idUnidCarga", "Identificação da Unidade de Carga"}, {"qtdRat", "Quantidade rateada (Peso, Volume)"}}},
    {"lacUnidCarga", "Lacres das Unidades de Carga", {{"nLacre", "Número do lacre"}}},
    {"infUnidCarga", "Informações das Unidades de Carga (Containeres/ULD/Outros", {{"tpUnidCarga", "Tipo da Unidade de Carga"}, {"idUnidCarga", "Identificação da Unidade de Carga"}, {"qtdRat", "Quantidade rateada (Peso, Volume)"}}},
    {"lacUnidCarga", "Lacres das Unidades de Carga", {{"nLacre", "Número do lacre"}}},
    {"infOutros", "Informações dos demais documentos", {{"tpDoc", "Tipo de documento originário"}, {"descOutros", "Descrição quando se tratar de 99-Outros"}, {"nDoc", "Número"}, {"dEmi", "Data de Emissão"}, {"vDocFisc", "Valor do documento"}, {"dPrev", "Data prevista de entrega"}}},
    {"infUnidTransp", "Informações das Unidades de Transporte (Carrega/Reboque/Vagão)", {{"tpUnidTransp", "Tipo da Unidade de Transporte"}, {"idUnidTransp", "Identificação da Unidade de Transporte"}, {"qtdRat", "Quantidade rateada (Peso, Volume)"}}},
    {"lacUnidTransp", "Lacres das Unidades de Transporte", {{"nLacre", "Número do lacre"}}},
    {"lacUnidTranp", "Lacres das Unidades de Transporte", {{"nLacre", "Número do lacre"}}},
    {"infUnidCarga", "Informações das Unidades de Carga (Containeres/ULD/Outros)", {{"tpUnidCarga", "Tipo da Unidade de Carga"}, {"idUnidCarga", "Identificação da Unidade de Carga"}, {"qtdRat", "Quantidade rateada (Peso, Volume)"}}},
    {"lacUnidCarga", "Lacres das Unidades de Carga", {{"nLacre", "Número do lacre"}}},
    {"infUnidCarga", "Informações das Unidades de Carga (Containeres/ULD/Outros)", {{"tpUnidCarga", "Tipo da Unidade de Carga"}, {"idUnidCarga", "Identificação da Unidade de Carga"}, {"qtdRat", "Quantidade rateada (Peso, Volume)"}}},
    {"lacUnidCarga", "Lacres das Unidades de Carga", {{"nLacre", "Número do lacre"}}},
    {"docAnt", "Documentos de Transporte Anterior", {}},
    {"emiDocAnt", "Emissor do documento anterior", {{"CNPJ", "CNPJ do emissor do documento anterior"}, {"CPF", "CPF do emissor do documento anterior"}, {"IE", "Inscrição Estadual do emissor do documento anterior"}, {"UF", "Sigla da UF"}, {"xNome", "Nome ou Razão Social do emissor do documento anterior"}}},
    {"idDocAnt", "Informações de identificação dos documentos de transporte anterior", {}},
    {"idDocAntPap", "Documentos de transporte anterior em papel", {{"tpDoc", "Tipo do Documento de Transporte Anterior"}, {"serie", "Série"}, {"subser", "Sub-série"}, {"nDoc", "Número"}, {"dEmi", "Data de emissão (AAAA-MM-DD)"}}},
    {"idDocAntEle", "Documentos de transporte anterior eletrônicos", {{"chave", "Chave de acesso do CT-e"}}},
    {"seg", "Informações do seguro da carga", {{"respSeg", "Responsável pelo seguro"}, {"xSeg", "Nome da Seguradora"}, {"nApol", "Número da Apólice"}, {"nAver", "Número da Averbação"}, {"vCarga", "Valor da carga para efeito de averbação"}}},
    {"infModal", "Informações do modal", {{"versaoModal", "Versão do leiaute específico para o Modal"}, {"xs:any", "XML do modal"}}},
    {"peri", "Preenchido quando for transporte de produtos classificados pela ONU como perigosos", {{"nONU", "Número ONU/UN"}, {"xNomeAE", "Nome apropriado para embarque do produto"}, {"xClaRisco", "Classe ou subclasse/divisão, e risco subsidiário/risco secundário"}, {"grEmb", "Grupo de Embalagem"}, {"qTotProd", "Quantidade total por produto"}, {"qVolTipo", "Quantidade e tipo de volumes"}, {"pontoFulgor", "Ponto de Fulgor"}}},
    {"veicNovos", "Informações dos veículos transportados", {{"chassi", "Chassi do veículo"}, {"cCor", "Cor do veículo"}, {"xCor", "Descrição da cor"}, {"cMod", "Código Marca Modelo"}, {"vUnit", "Valor Unitário do Veículo"}, {"vFrete", "Frete Unitário"}}},
    {"cobr", "Dados da cobrança do CT-e", {}},
    {"fat", "Dados da fatura", {{"nFat", "Número da fatura"}, {"vOrig", "Valor original da fatura"}, {"vDesc", "Valor do desconto da fatura"}, {"vLiq", "Valor líquido da fatura"}}},
    {"dup", "Dados das duplicatas", {{"nDup", "Número da duplicata"}, {"dVenc", "Data de vencimento da duplicata (AAAA-MM-DD)"}, {"vDup", "Valor da duplicata"}}},
    {"infCteSub", "Informações do CT-e de substituição", {{"chCte", "Chave de acesso do CT-e a ser substituído (original)"}}},
    {"tomaICMS", "Tomador é contribuinte do ICMS", {{"refNFe", "Chave de acesso da NF-e emitida pelo Tomador"}, {"refCte", "Chave de acesso do CT-e emitido pelo Tomador"}}},
    {"refNF", "Informação da NF ou CT emitido pelo Tomador", {{"CNPJ", "CNPJ do emitente"}, {"CPF", "Número do CPF"}, {"mod", "Modelo do documento fiscal"}, {"serie", "Série do documento fiscal"}, {"subserie", "Sub-série do documento fiscal"}, {"nro", "Número do documento fiscal"}, {"valor", "Valor do documento fiscal"}, {"dEmi", "Data de emissão do documento fiscal"}}},
    {"tomaNaoICMS", "Tomador não é contribuinte do ICMS", {{"retCteAnu", "Chave de acesso do CT-e de Anulação"}}},
    {"infCteComp", "Detalhamento do CT-e complementado", {{"chave", "Chave do CT-e complementado"}}},
    {"infCteAnu", "Detalhamento do CT-e do tipo Anulação", {{"chCte", "Chave de acesso do CT-e original a ser anulado e substituído"}, {"dEmi", "Data de emissão da declaração do tomador não contribuinte do ICMS"}}},
    {"autXML", "Autorizados para download do XML do DF-e", {{"CNPJ", "CNPJ do autorizado"}, {"CPF", "CPF do autorizado"}}},
    {"rodo", "Informações do modal rodoviário", {{"RNTRC", "Registro Nacional de Transportadores Rodoviários de Carga"}, {"dPrev", "Data prevista para entrega da carga no recebedor"}, {"lota", "Indicador de Lotação"}, {"CIOT", "Código Identificador da Operação de Tranporte"}}},
    {"occ", "Ordens de coleta associados", {{"serie", "Série da ordem de coleta"}, {"nOcc", "Número da ordem de coleta"}, {"dEmi", "Data de Emissão da ordem de coleta"}}},
    {"emiOcc", "Dados do emissor da ordem de coleta", {{"CNPJ", "Número do CNPJ"}, {"cInt", "Código interno de uso da transportadora"}, {"IE", "Inscrição Estadual"}, {"UF", "Sigla da UF"}, {"fone", "Telefone"}}},
    {"valePed", "Informações de Vale Pedágio", {{"CNPJForn", "CNPJ da empresa fornecedora do Vale-Pedágio"}, {"nCompra", "Número do comprovante de compra"}, {"CNPJPg", "CNPJ do responsável pelo pagamento do Vale-Pedágio"}, {"vValePed", "Valor do Vale-Pedágio"}}},
    {"veic", "Dados dos veículos", {{"cInt", "Código interno do veículo"}, {"RENAVAM", "RENAVAM do veículo"}, {"placa", "Placa do veículo"}, {"tara", "Tara em KG"}, {"capKG", "Capacidade em KG"}, {"capM3", "Capacidade em M3"}, {"tpProp", "Tipo de Propriedade do Veículo"}, {"tpVeic", "Tipo de Veículo"}, {"tpRod", "Tipo de Rodado"}, {"tpCar", "Tipo de Carroceria"}, {"UF", "UF em que veículo está licenciado"}}},
    {"prop", "Proprietários do Veículo. Só preenchido quando o veículo não pertencer à empresa emitente do CT-e", {{"CPF", "CPF do proprietário"}, {"CNPJ", "CNPJ do proprietário"}, {"RNTRC", "Registro Nacional dos Transportadores Rodoviários de Carga"}, {"xNome", "Razão Social ou nome do proprietário"}, {"IE", "Inscrição Estadual"}, {"UF", "Sigla da UF"}, {"tpProp", "Tipo Proprietário"}}},
    {"lacRodo", "Lacres", {{"nLacre", "Número do Lacre"}}},
    {"moto", "Informações do(s) motorista(s)", {{"xNome", "Nome do motorista"}, {"CPF", "CPF do motorista"}}},
    };
    // Handed out by const reference: callers walk the table without copying it and can't alter it
    // for one another.
    return grupos;
}

}  // namespace

// Gives one line for each catalogue entry, in catalogue order, such as "infCte - Informações do
// CT-e" for the first. Repeated tags are not merged, so infUnidCarga comes out six times, and
// groups without fields are listed as well. The separator must stay the one TagItemCartaCorrecao
// looks for, or a chosen line could no longer be cut back to its tag.
std::vector<std::string> ListaGruposCartaCorrecaoCTe() {
    std::vector<std::string> r;
    for (const TGrupoCartaCTe& g : catalogoCartaCTe()) r.push_back(std::string(g.Tag) + " - " + g.Descricao);
    return r;
}

// Takes the bare tag of a group, not a whole line of the group list: "ide" finds its fields, while
// "ide - Identificação do CT-e" matches no entry. A line chosen from the list has to go through
// TagItemCartaCorrecao first. An unknown tag gives an empty list, and so does a known group
// without fields, so an empty result alone doesn't tell the two apart.
std::vector<std::string> ListaCamposCartaCorrecaoCTe(const std::string& Grupo) {
    std::vector<std::string> r;
    for (const TGrupoCartaCTe& g : catalogoCartaCTe()) {
        // The comparison ignores case, so "IDE" and "ide" find the same group.
        if (!rtl::SameText(g.Tag, Grupo)) continue;
        for (const TCampoCartaCTe& c : g.Campos) r.push_back(std::string(c.Tag) + " - " + c.Descricao);
        // Stops at the first match. Without it the repeated tags would add their fields again:
        // infUnidCarga has six entries of three fields, and the list would hold eighteen lines
        // instead of three.
        break;
    }
    return r;
}

// Undoes the lines made by the two list functions: "ide - Identificação do CT-e" becomes "ide". A
// text without the separator comes back unchanged, so a tag that was already cut, or an empty
// text, can be passed again without harm.
std::string TagItemCartaCorrecao(const std::string& Item) {
    // The first separator is the right one because descriptions may contain it too: the line of
    // ICMS60 goes on with "Tributação pelo ICMS60 - ICMS cobrado", and searching from the end
    // would keep half the description. This relies on no tag containing a hyphen between spaces.
    const std::size_t p = Item.find(" - ");
    return p == std::string::npos ? Item : Item.substr(0, p);
}

// Declares the fields of both tables, the query of the items and the column lists for writing. A
// column is named in several places that must agree: its AdicionarCampo, the select that fetches
// it and, if it is to be written, the list given to DefinirSQLAtualizacao. The main table's select
// stands apart, in GetSQLPrincipal.
TDMCartaCorrecaoCTe::TDMCartaCorrecaoCTe(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastro1xN(AOwner, BancoDados, ModoInterno) {
    SetName("DMCartaCorrecaoCTe");
    AdicionarCampo(TabelaPrincipal, "ID", TFieldType::ftInteger, 0, "Conhecimento", 1, true);
    // The number is computed, never typed, hence read only; TabelaPrincipalNewRecord puts it in
    // through AtribuirCalculado. The protocol and the time of authorisation below are read only as
    // well.
    AdicionarCampo(TabelaPrincipal, "NUMERO", TFieldType::ftInteger, 0, "Número", 1, true)->ReadOnly = true;
    AdicionarCampo(TabelaPrincipal, "DATA", TFieldType::ftDate, 0, "Data", 0, true);
    AdicionarCampo(TabelaPrincipal, "VERSAO", TFieldType::ftString, 15, "Versão XML");
    AdicionarCampo(TabelaPrincipal, "PROTOCOLO_AUTORIZACAO", TFieldType::ftString, 40, "Protocolo de Autorização")
        ->ReadOnly = true;
    AdicionarCampo(TabelaPrincipal, "DATAHORA_AUTORIZACAO", TFieldType::ftDateTime, 0, "Data/Hora de Autorização")
        ->ReadOnly = true;
    // The XML is fetched with the letter, but it is missing from the column list given to
    // DefinirSQLAtualizacao just below. Setting this field in the record is therefore not enough,
    // by that list, to have it written.
    AdicionarCampo(TabelaPrincipal, "CC_XML", TFieldType::ftMemo, 0, "XML");
    // The first list holds the columns to write, the second those that identify the row. NUMERO
    // starts again for each CT-e, so ID has to be part of the key: letter 1 exists under many
    // CT-e.
    DefinirSQLAtualizacao(TabelaPrincipal, "CONHECIMENTO_CC",
                          {"ID", "NUMERO", "DATA", "VERSAO", "PROTOCOLO_AUTORIZACAO", "DATAHORA_AUTORIZACAO"},
                          {"ID", "NUMERO"});

    // ID and NUMERO repeat the key of the letter in each item. They are filled by
    // TabelaDetalheNewRecord, and the user has nothing to enter in them.
    AdicionarCampo(TabelaDetalhe, "ID", TFieldType::ftInteger, 0, "Conhecimento");
    AdicionarCampo(TabelaDetalhe, "NUMERO", TFieldType::ftInteger, 0, "Número");
    AdicionarCampo(TabelaDetalhe, "ITEM", TFieldType::ftInteger, 0, "#", 1);
    // Fifty characters are enough for the catalogue's tags but not for all full lines of the
    // lists: that of infDoc alone is far longer. What is stored here and in CAMPO_ALTERADO should
    // therefore be the tag, as TagItemCartaCorrecao returns it.
    AdicionarCampo(TabelaDetalhe, "GRUPO_ALTERADO", TFieldType::ftString, 50, "Grupo", 0, true);
    AdicionarCampo(TabelaDetalhe, "CAMPO_ALTERADO", TFieldType::ftString, 50, "Campo", 0, true);
    AdicionarCampo(TabelaDetalhe, "ITEM_ALTERADO", TFieldType::ftInteger, 0, "Item");
    AdicionarCampo(TabelaDetalhe, "VALOR_ALTERADO", TFieldType::ftString, 256, "Valor alterado", 0, true);
    // The two parameters are filled by abrirItens from the current letter, so the table can't be
    // opened usefully before a letter is current. Ordering by ITEM makes the first row the lowest
    // item and shows the corrections in the order they were numbered.
    TabelaDetalhe.SelectSQL().SetText(
        "select ID, NUMERO, ITEM, GRUPO_ALTERADO, CAMPO_ALTERADO, ITEM_ALTERADO, VALOR_ALTERADO from "
        "CONHECIMENTO_ITEMCC where ID = :ID and NUMERO = :NUMERO order by ITEM");
    // ITEM joins the key here, since ID and NUMERO are the same for all items of a letter; without
    // it an update or a deletion of one item would reach its sisters too.
    DefinirSQLAtualizacao(TabelaDetalhe, "CONHECIMENTO_ITEMCC",
                          {"ID", "NUMERO", "ITEM", "GRUPO_ALTERADO", "CAMPO_ALTERADO", "ITEM_ALTERADO",
                           "VALOR_ALTERADO"},
                          {"ID", "NUMERO", "ITEM"});
    SetDesabilitarLog(true);
}

// The seven columns are the seven fields the constructor adds to the main table, and a change to
// one side needs the same change on the other. The text has no condition and no order of its own,
// so by itself it reads the letters of all CT-e.
std::string TDMCartaCorrecaoCTe::GetSQLPrincipal() {
    return "select ID, NUMERO, DATA, VERSAO, PROTOCOLO_AUTORIZACAO, DATAHORA_AUTORIZACAO, CC_XML from "
           "CONHECIMENTO_CC";
}

// Gives the number that follows the highest letter stored for this CT-e: with letters 1 and 2 the
// result is 3, and with 1 and 4 it is 5, as gaps are not filled. The count belongs to the CT-e
// given by ID; letters of other CT-e don't influence it.
int TDMCartaCorrecaoCTe::ProximoNumeroCarta(int ID) {
    return NaTransacaoPropria(FBancoDados, [&](db::TIBSQL& q) {
        // MAX over no rows is null, and COALESCE turns it into 0, so the first letter gets 1. An
        // aggregate without grouping always returns one row, which is why the field can be read
        // without testing for the end of the result.
        q.SQL().SetText("select COALESCE(MAX(NUMERO), 0)+1 from CONHECIMENTO_CC where ID = :ID");
        q.ParamByName("ID")->SetAsInteger(ID);
        q.ExecQuery();
        return q.Fields(0)->AsInteger();
    });
}

// Loads the items of the letter that is current in the main table and sets FMaiorItem to match. It
// is called for a new letter and on a scroll, and reads ID and NUMERO from the record, so both
// must hold their values by then. What was in the detail table before is dropped with the Close.
void TDMCartaCorrecaoCTe::abrirItens() {
    // The table is closed before its parameters change, because a query already open would go on
    // showing the rows of the previous letter.
    TabelaDetalhe.Close();
    TabelaDetalhe.ParamByName("ID")->SetAsInteger(TabelaPrincipal.FieldByName("ID")->AsInteger());
    TabelaDetalhe.ParamByName("NUMERO")->SetAsInteger(TabelaPrincipal.FieldByName("NUMERO")->AsInteger());
    TabelaDetalhe.Open();
    // Has to follow Open, as the highest ITEM is sought among the rows just loaded. With items 1,
    // 2 and 3 the counter becomes 3 and the next new item gets 4.
    FMaiorItem = GetUltimoValor(TabelaDetalhe, "ITEM");
    // Leaves the cursor on the first item, wherever the search for the highest one may have put
    // it.
    TabelaDetalhe.First();
}

// Starts a letter for the CT-e in FIDConhecimento. The base class runs first, so the values set
// here have the last word. DATA receives the day alone: the floor drops the fraction that holds
// the time, so 45000.75 becomes 45000. The number is found when the record is begun, not when it
// is saved.
void TDMCartaCorrecaoCTe::TabelaPrincipalNewRecord(db::TDataSet& DataSet) {
    TDMCadastro1xN::TabelaPrincipalNewRecord(DataSet);
    DataSet.FieldByName("ID")->SetAsInteger(FIDConhecimento);
    // A read only field, so the value goes in through AtribuirCalculado and not by a plain
    // assignment like that of ID.
    AtribuirCalculado(*DataSet.FieldByName("NUMERO"), rtl::Variant(ProximoNumeroCarta(FIDConhecimento)));
    // The letter's day is the issuer state's, the clock of its event.
    DataSet.FieldByName("DATA")->SetAsDateTime(std::floor(AgoraNoFuso(TParametros(FBancoDados).GetUF(), TTimeZoneConf())));
    DataSet.FieldByName("VERSAO")->SetAsString("1.00");
    // Must stay after ID and NUMERO are set, since they are the parameters of the item query. Run
    // earlier, it would look for items under an incomplete key; left out, the items and the
    // counter of the letter shown before would remain.
    abrirItens();
}

// Keeps the items in step with the letter: each move to another record of the main table reloads
// them for the new key.
void TDMCartaCorrecaoCTe::TabelaPrincipalAfterScroll(db::TDataSet& DataSet) {
    TDMCadastro1xN::TabelaPrincipalAfterScroll(DataSet);
    // While FGravando is set the detail table is left alone. Reopening it at that point would
    // discard the rows held in memory and replace them with what the database has.
    if (FGravando) return;
    abrirItens();
}

// Ties a new item to the current letter by copying its key, then numbers it. The letter must
// already have ID and NUMERO, which TabelaPrincipalNewRecord sees to for a new one.
void TDMCartaCorrecaoCTe::TabelaDetalheNewRecord(db::TDataSet& DataSet) {
    TDMCadastro1xN::TabelaDetalheNewRecord(DataSet);
    DataSet.FieldByName("ID")->SetAsInteger(TabelaPrincipal.FieldByName("ID")->AsInteger());
    DataSet.FieldByName("NUMERO")->SetAsInteger(TabelaPrincipal.FieldByName("NUMERO")->AsInteger());
    // The counter is only read here and is raised after the post. An item that is begun and
    // cancelled therefore uses up no number: with FMaiorItem at 3, the next attempt is offered 4
    // again.
    DataSet.FieldByName("ITEM")->SetAsInteger(FMaiorItem + 1);
}

// Raises the counter once an item has really been accepted, so that the next one is numbered after
// it.
void TDMCartaCorrecaoCTe::TabelaDetalheAfterPost(db::TDataSet& DataSet) {
    TDMCadastro1xN::TabelaDetalheAfterPost(DataSet);
    // The maximum matters because this also runs after an existing item is edited: with the
    // counter at 4, posting item 2 again must leave it at 4, or the next new item would be given 3
    // and collide with the one already there.
    FMaiorItem = std::max(FMaiorItem, DataSet.FieldByName("ITEM")->AsInteger());
}

}  // namespace quarv

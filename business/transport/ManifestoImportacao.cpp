// An MDF-e XML file written as a new manifest with all its lists, the
// cities it names created on request.
#include <cmath>
#include <functional>
#include <string>

#include "business/transport/ManifestoDados.h"
#include "business/transport/RegrasDesligadas.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/TransacaoPropria.h"
#include "fiscal/dfe/DocumentoRecebido.h"
#include "fiscal/dfe/pcnGerador.h"
#include "fiscal/dfe/pcnConversao.h"
#include "fiscal/mdfe/REZoMDFe.h"
#include "fiscal/mdfe/REZoMDFeManifestos.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/FlagGuard.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"
#include "registers/CidadesDados.h"

namespace quarv {

using db::TDataSet;
using namespace mdfe;

namespace {

std::string imPontuado(const std::string& doc) { return doc.empty() ? std::string() : FormatarCPFCNPJ(doc); }

// 00.000-000, leading zeros kept.
std::string imCEP(int cep) {
    std::string d = std::to_string(cep);
    d.insert(0, d.size() < 8 ? 8 - d.size() : 0, '0');
    return d.substr(0, 2) + "." + d.substr(2, 3) + "-" + d.substr(5);
}

// A text of the document kept to its column's width (the document itself
// is stored whole); a number, a date (none for 0).
void imTexto(TDataSet& ds, const char* f, const std::string& v) {
    db::TField& c = *ds.FieldByName(f);
    c.SetAsString(c.Size() > 0 && c.IsText() ? rtl::Copy(v, 1, c.Size()) : v);
}
void imInteiro(TDataSet& ds, const char* f, int v) { ds.FieldByName(f)->SetAsInteger(v); }
void imNumero(TDataSet& ds, const char* f, double v) { ds.FieldByName(f)->SetAsFloat(v); }
void imData(TDataSet& ds, const char* f, rtl::TDateTime v) {
    if (v != 0) ds.FieldByName(f)->SetAsDateTime(v);
}

// The key's code of a manifest of the company's own, as its number's.
void guardarCodigoDaChave(db::TIBDatabase* bd, const mdfe::TIde& ide) {
    NaTransacaoPropria(bd, [&](db::TIBSQL& q) {
        q.SQL().SetText("update or insert into NFE_CODIGO (MODELO, SERIE, NUMERO, CODIGO, DV) values (:MODELO, "
                        ":SERIE, :NUMERO, :CODIGO, :DV) matching (MODELO, SERIE, NUMERO)");
        q.ParamByName("MODELO")->SetAsString(std::to_string(rtl::StrToIntDef(ide.mod, 58)));
        q.ParamByName("SERIE")->SetAsString(std::to_string(ide.serie));
        q.ParamByName("NUMERO")->SetAsInteger(ide.nMDF);
        q.ParamByName("CODIGO")->SetAsInteger(ide.cMDF);
        q.ParamByName("DV")->SetAsString(std::to_string(ide.cDV));
        q.ExecQuery();
    });
}

void imLinha(TDataSet& d, const std::function<void()>& escrever) {
    d.Append();
    escrever();
    d.Post();
}

}  // namespace

void TDMManifesto::perguntarCidades(const TMDFe& d) {
    FCidadesAceitas.clear();
    FCidadesCriadas.clear();
    // Unloading cities first, as the rows are written.
    auto uma = [&](const std::string& Nome, const std::string& UF) {
        if (CodigoCidade(Nome, UF, FBancoDados) != 0 || !FCidadesAceitas.insert(Nome + "\n" + UF).second) return;
        if (!Confirmar(rtl::Format("Cidade %s - %s não encontrada. Cadastrar agora?", {Nome, UF})))
            throw rtl::Exception(rtl::Format("Cidade %s - %s não encontrada", {Nome, UF}));
    };
    for (const auto& u : d.infDoc.infMunDescarga) uma(u.xMunDescarga, d.ide.UFFim);
    for (const auto& c : d.ide.infMunCarrega) uma(c.xMunCarrega, d.ide.UFIni);
}

int TDMManifesto::cidadeImportada(const std::string& Nome, const std::string& UF, int IBGE) {
    int codigo = CodigoCidade(Nome, UF, FBancoDados);
    if (codigo == 0 && FCidadesAceitas.count(Nome + "\n" + UF)) {
        TDMCidades& c = RegistroCidades();
        c.Novo();
        c.TabelaPrincipal.FieldByName("CIDADE")->SetAsString(Nome);
        c.TabelaPrincipal.FieldByName("UF")->SetAsString(UF);
        c.TabelaPrincipal.FieldByName("IBGE")->SetAsInteger(IBGE);
        c.TabelaPrincipal.FieldByName("PAIS")->SetAsInteger(1058);
        if (c.Gravar()) {
            codigo = c.TabelaPrincipal.FieldByName("CODIGO")->AsInteger();
            FCidadesCriadas.push_back(codigo);
        }
    }
    if (codigo == 0) throw rtl::Exception(rtl::Format("Cidade %s - %s não encontrada", {Nome, UF}));
    return codigo;
}

void TDMManifesto::apagarCidadesCriadas() {
    // No row names them yet: the manifest that would was not saved.
    for (int codigo : FCidadesCriadas)
        NaTransacaoPropria(FBancoDados, [&](db::TIBSQL& q) {
            q.SQL().SetText("delete from CIDADES where CODIGO = :CODIGO");
            q.ParamByName("CODIGO")->SetAsInteger(codigo);
            q.ExecQuery();
        });
    FCidadesCriadas.clear();
}

bool TDMManifesto::gravarImportacao(bool Propria) {
    rtl::TFlagGuard importando(FImportando), proprioGuard(FImportandoProprio, Propria);
    bool gravado = false;
    try {
        gravado = Gravar();
    } catch (...) {
        apagarCidadesCriadas();
        throw;
    }
    if (!gravado) apagarCidadesCriadas();
    return gravado;
}

bool TDMManifesto::ImportarMDFe(const std::string& Arquivo) {
    if (!rtl::FileExists(Arquivo)) throw rtl::Exception(rtl::Format("Arquivo %s não existe", {Arquivo}));
    TDataSet& t = TabelaPrincipal;
    if (t.State() == db::TDataSetState::dsEdit || t.State() == db::TDataSetState::dsInsert) return false;
    FMDFe->Manifestos().Clear();
    // The file is read once: what is checked, read and stored are its bytes.
    bool lido = false;
    std::string bytes, texto;
    try {
        bytes = rtl::ReadFileBytes(Arquivo);
        texto = xml::TextoXmlEmUtf8(bytes);
        lido = FMDFe->Manifestos().LoadFromString(texto);
        for (int i = 0; i < FMDFe->Manifestos().Count(); ++i) FMDFe->Manifestos()[i].SetNomeArq(Arquivo);
    } catch (const std::exception&) {
        lido = false;
    }
    // Taken as it is, its signature not verified; but a field the layout
    // requires that is absent, or a value not of its form, is no value of
    // the manifest (and a manifest the reader could not take is named so).
    try {
        VerificarDocumentoRecebido(texto, DocumentoMDFe, false);
    } catch (const EDocumentoAusente&) {
        lido = false;
    } catch (const std::exception&) {
        FMDFe->Manifestos().Clear();
        throw;
    }
    if (!lido || FMDFe->Manifestos().Count() == 0 || FMDFe->Manifestos()[0].MDFe().ide.nMDF == 0)
        throw rtl::Exception("Este não é um arquivo de MDF-e válido");
    const TMDFe& d = FMDFe->Manifestos()[0].MDFe();
    const TProcMDFe& prot = d.procMDFe;
    if (rtl::Trim(prot.chMDFe).empty() &&
        !Confirmar("Arquivo é um MDF-ee não processado. Não consta chave do MDF-e\r\rImportar mesmo assim?", true))
        return false;
    TParametros par(FBancoDados);
    const std::string emitente = imPontuado(d.emit.CNPJCPF);
    const bool propria = rtl::UpperCase(emitente) == rtl::UpperCase(par.GetCNPJCPF());
    if (!propria &&
        !Confirmar(rtl::Format("CNPJ do Emitente do MDF-e (%s) é diferente da empresa atual (%s).\r\rImportar mesmo "
                               "assim?",
                               {emitente + " - " + d.emit.xNome, par.GetCNPJCPF() + " - " + par.GetRazaoSocial()}),
                   true))
        return false;
    const std::string chave = rtl::Copy(d.infMDFe.Id, 5, 44);
    if (!chave.empty() && Localizar("MDFE_CHAVE", chave) && !t.IsEmpty())
        throw rtl::Exception(rtl::Format("%s '%s' já está cadastrada", {"MDF-e", chave}));

    perguntarCidades(d);
    const bool v300 = d.infMDFe.versao >= 3;
    bool gravado = false;
    {
        TRegrasDesligadas desligadas;
        for (TDataSet* c : std::initializer_list<TDataSet*>{&TabelaDetalhe, &dstCarregamento, &dstDescarregamento}) {
            desligadas.desligar(c->FieldByName("CIDADE"), true, false);
            desligadas.desligar(c->FieldByName("NOME_CIDADE"), true, true);
        }
        desligadas.desligar(dstMotoristas.FieldByName("CPF"), true, false);
        desligadas.desligar(dstVeiculos.FieldByName("PROP_CPFCNPJ"), true, false);
        desligadas.desligar(dstSeguro.FieldByName("CPFCNPJ_RESPONSAVEL"), true, false);
        desligadas.desligar(dstSeguro.FieldByName("CNPJ_SEGURADORA"), true, false);
        desligadas.desligar(dstPagamento.FieldByName("CPF_CNPJ"), true, false);
        desligadas.desligar(dstBancoPagamento.FieldByName("CNPJ_IPEF"), true, false);
        // The bank the manifest's payment names is kept as it names it,
        // registered among the banks or not (the search of the typed one is
        // the window's).
        desligadas.desligar(dstBancoPagamento.FieldByName("NUMBANCO"), true, false);
        const auto S = &imTexto;
        const auto I = &imInteiro;
        const auto F = &imNumero;
        const auto D = &imData;
        Novo();
        try {
            const TIde& ide = d.ide;
            S(t, "MODELO", ide.mod.empty() ? "58" : ide.mod);
            S(t, "SERIE", std::to_string(ide.serie));
            I(t, "NUMERO", ide.nMDF);
            I(t, "SITUACAO", prot.cStat == 100 ? 0 : prot.cStat == 101 ? 1 : prot.cStat == 132 ? 5 : 4);
            // The manifest keeps the document's clock, its state's.
            const rtl::TDateTime emissao = ide.dhEmi;
            D(t, "DATAHORA_EMISSAO", emissao);
            D(t, "HORA_EMISSAO", emissao - std::floor(emissao));
            I(t, "TIPO_EMISSAO", rtl::StrToIntDef(TipoEmissaoParaStr(ide.tpEmis), 1));
            I(t, "TIPO_EMITENTE", rtl::StrToIntDef(TpEmitenteMDFeToStr(ide.tpEmit), 1));
            I(t, "TIPO_TRANSPORTADOR", rtl::StrToIntDef(TransportadorMDFeToStr(ide.tpTransp), 0));
            I(t, "MODALIDADE", rtl::StrToIntDef(ModalMDFeToStr(ide.modal), 1));
            S(t, "MDFE_CHAVE", prot.chMDFe);
            // Its UTF-8 text (a file in ISO-8859-1 or UTF-16 is no text of
            // the column; the signature, over the canonical form, is the same).
            t.FieldByName("MDFE_XML")->SetAsString(texto);
            S(t, "MDFE_PROTOCOLO_AUTORIZACAO", prot.nProt);
            D(t, "MDFE_DATAHORA_AUTORIZACAO", prot.dhRecbto);
            I(t, "CANAL_VERDE", ide.indCanalVerde == isnSim ? 1 : 0);
            I(t, "CARREGAMENTO_POSTERIOR", ide.indCarregaPosterior == isnSim ? 1 : 0);
            S(t, "UF_CARREGAMENTO", ide.UFIni);
            S(t, "UF_DESCARREGAMENTO", ide.UFFim);
            D(t, "DATAHORA_VIAGEM", ide.dhIniViagem);
            const TprodPred& p = d.prodPred;
            if (!p.xProd.empty()) {
                S(t, "TIPO_CARGA", TpCargaMDFeToStr(p.tpCarga));
                S(t, "PRODUTO_PREDOMINANTE", p.xProd);
                S(t, "GTIN", p.cEAN);
                S(t, "NCM", p.NCM);
            }
            auto local = [&](const TinfLocal& l, const char* cep, const char* lat, const char* lon) {
                if (l.CEP >= 1) {
                    S(t, cep, imCEP(l.CEP));
                } else if (l.latitude != 0 || l.longitude != 0) {
                    F(t, lat, l.latitude);
                    F(t, lon, l.longitude);
                }
            };
            local(p.infLocalCarrega, "CEP_CARREGAMENTO", "LATITUDE_CARREGAMENTO", "LONGITUDE_CARREGAMENTO");
            local(p.infLocalDescarrega, "CEP_DESCARREGAMENTO", "LATITUDE_DESCARREGAMENTO", "LONGITUDE_DESCARREGAMENTO");
            F(t, "VALOR_TOTAL_CARGA", d.tot.vCarga);
            S(t, "TIPO_UNIDADE", UnidadeMedidaCargaParaStr(d.tot.cUnid));
            F(t, "PESOB_TOTAL", d.tot.qCarga);
            S(t, "INFORMACOES_ADICIONAIS", d.infAdic.infAdFisco);
            S(t, "INFORMACOES_COMPLEMENTARES", d.infAdic.infCpl);

            // Unloading cities, each followed by its documents.
            for (const auto& u : d.infDoc.infMunDescarga) {
                const int cidade = cidadeImportada(u.xMunDescarga, ide.UFFim, u.cMunDescarga);
                imLinha(dstDescarregamento, [&] {
                    I(dstDescarregamento, "CIDADE", cidade);
                    S(dstDescarregamento, "NOME_CIDADE", u.xMunDescarga);
                    S(dstDescarregamento, "UF", ide.UFFim);
                });
                auto documento = [&](const std::string& ch, const std::string* seg, const std::string& reentrega) {
                    imLinha(TabelaDetalhe, [&] {
                        I(TabelaDetalhe, "CIDADE", cidade);
                        S(TabelaDetalhe, "NOME_CIDADE", u.xMunDescarga);
                        S(TabelaDetalhe, "UF", ide.UFFim);
                        S(TabelaDetalhe, "DFE_CHAVE", ch);
                        if (seg) S(TabelaDetalhe, "SEGCODBARRA_DFE", *seg);
                        I(TabelaDetalhe, "REENTREGA", rtl::StrToIntDef(reentrega, 0));
                    });
                };
                for (const auto& c : u.infCTe) documento(c.chCTe, &c.SegCodBarra, c.indReentrega);
                for (const auto& n : u.infNFe) documento(n.chNFe, &n.SegCodBarra, n.indReentrega);
                for (const auto& m : u.infMDFeTransp) documento(m.chMDFe, nullptr, m.indReentrega);
            }
            for (const auto& c : ide.infMunCarrega) {
                const int cidade = cidadeImportada(c.xMunCarrega, ide.UFIni, c.cMunCarrega);
                imLinha(dstCarregamento, [&] {
                    I(dstCarregamento, "CIDADE", cidade);
                    S(dstCarregamento, "NOME_CIDADE", c.xMunCarrega);
                    S(dstCarregamento, "UF", ide.UFIni);
                });
            }
            for (const auto& r : ide.infPercurso) imLinha(dstPercurso, [&] { S(dstPercurso, "UF", r.UFPer); });

            const Trodo& rodo = d.rodo;
            S(t, "RNTRC", v300 ? rodo.infANTT.RNTRC : rodo.RNTRC);
            auto proprietario = [&](const Tprop& pr) {
                const bool semDono = rtl::Trim(pr.CNPJCPF).empty();
                I(dstVeiculos, "PROP_EMITENTE", semDono ? 1 : 0);
                if (semDono) return;
                S(dstVeiculos, "PROP_CPFCNPJ", imPontuado(pr.CNPJCPF));
                S(dstVeiculos, "PROP_RNTRC", pr.RNTRC);
                S(dstVeiculos, "PROP_NOME", pr.xNome);
                S(dstVeiculos, "PROP_IE", pr.IE);
                S(dstVeiculos, "PROP_UF", pr.UF);
                I(dstVeiculos, "PROP_TIPO", static_cast<int>(pr.tpProp));
            };
            // The traction vehicle of a road manifest (a manifest of another
            // mode has none to write).
            const TveicTracao& tr = rodo.veicTracao;
            if (!rtl::Trim(tr.placa).empty())
                imLinha(dstVeiculos, [&] {
                    S(dstVeiculos, "RENAVAM", tr.RENAVAM);
                    S(dstVeiculos, "PLACA", tr.placa);
                    I(dstVeiculos, "TARA", tr.tara);
                    I(dstVeiculos, "CAPACIDADE_KG", tr.capKG);
                    I(dstVeiculos, "CAPACIDADE_M3", tr.capM3);
                    I(dstVeiculos, "TIPO_RODADO", static_cast<int>(tr.tpRod));
                    I(dstVeiculos, "TIPO_CARROCERIA", static_cast<int>(tr.tpCar));
                    I(dstVeiculos, "TIPO", 0);
                    S(dstVeiculos, "UF", tr.UF);
                    proprietario(tr.prop);
                });
            for (const auto& r : rodo.veicReboque)
                imLinha(dstVeiculos, [&] {
                    S(dstVeiculos, "RENAVAM", r.RENAVAM);
                    S(dstVeiculos, "PLACA", r.placa);
                    I(dstVeiculos, "TARA", r.tara);
                    I(dstVeiculos, "CAPACIDADE_KG", r.capKG);
                    I(dstVeiculos, "CAPACIDADE_M3", r.capM3);
                    I(dstVeiculos, "TIPO_CARROCERIA", static_cast<int>(r.tpCar));
                    // A trailer, so that issuing it again keeps it.
                    I(dstVeiculos, "TIPO", 1);
                    S(dstVeiculos, "UF", r.UF);
                    proprietario(r.prop);
                });
            for (const auto& c : tr.condutor)
                imLinha(dstMotoristas, [&] {
                    S(dstMotoristas, "CPF", c.CPF);
                    S(dstMotoristas, "NOME", c.xNome);
                });
            const TvalePed& vale = v300 ? rodo.infANTT.valePed : rodo.valePed;
            if (vale.categCombVeic != ccvNenhum) S(t, "CATEGORIA_VEICULAR", CategCombVeicToStr(vale.categCombVeic));
            auto pedagios = [&](const TdispCollection& l) {
                for (const auto& v : l)
                    imLinha(dstValePedagio, [&] {
                        // The supplier's column holds the 14 characters.
                        S(dstValePedagio, "CNPJ_FORNECEDORA", rtl::CaracteresCPFCNPJ(v.CNPJForn));
                        S(dstValePedagio, "CPFCNPJ_PAGADOR", imPontuado(v.CNPJPg));
                        S(dstValePedagio, "NUM_COMPROVANTE", v.nCompra);
                        if (v.tpValePed != tvpNenhum) S(dstValePedagio, "TIPO", TpValePedToStr(v.tpValePed));
                        F(dstValePedagio, "VALOR", v.vValePed);
                    });
            };
            if (v300) pedagios(rodo.valePed.disp);
            pedagios(vale.disp);
            for (const auto& c : rodo.infANTT.infCIOT)
                imLinha(dstCIOT, [&] {
                    S(dstCIOT, "CODIGO", c.CIOT);
                    S(dstCIOT, "CPFCNPJ_RESPONSAVEL", c.CNPJCPF);
                });
            for (const auto& c : rodo.infANTT.infContratante)
                imLinha(dstContratantes, [&] {
                    S(dstContratantes, "CPF_CNPJ", c.CNPJCPF);
                    S(dstContratantes, "NOME", c.xNome);
                    S(dstContratantes, "DOC_ESTRANGEIRO", c.idEstrangeiro);
                });
            const Taquav& a = d.aquav;
            if (!rtl::Trim(a.irin).empty()) {
                PrepararAquaviario();
                S(dstAquaviario, "IRIN", a.irin);
                I(dstAquaviario, "TIPO_EMBARCACAO", rtl::StrToIntDef(a.tpEmb, 0));
                S(dstAquaviario, "CODIGO_EMBARCACAO", a.cEmbar);
                S(dstAquaviario, "NOME_EMBARCACAO", a.xEmbar);
                I(dstAquaviario, "NUMERO_VIAGEM", rtl::StrToIntDef(a.nViag, 0));
                S(dstAquaviario, "PORTO_EMBARQUE", a.cPrtEmb);
                S(dstAquaviario, "PORTO_DESTINO", a.cPrtDest);
                S(dstAquaviario, "PORTO_TRANSBORDO", a.prtTrans);
                I(dstAquaviario, "TIPO_NAVEGACAO", a.tpNav == tnvCabotagem ? 1 : 0);
            }
            for (const auto& l : d.lacres) imLinha(dstLacres, [&] { S(dstLacres, "NUM_LACRE", l.nLacre); });
            for (const auto& s : d.seg) {
                imLinha(dstSeguro, [&] {
                    I(dstSeguro, "RESPONSAVEL", s.respSeg == rsMDFeTomador ? 2 : 1);
                    S(dstSeguro, "CPFCNPJ_RESPONSAVEL", s.CNPJCPF);
                    S(dstSeguro, "NOME_SEGURADORA", s.xSeg);
                    S(dstSeguro, "CNPJ_SEGURADORA", s.CNPJ);
                    S(dstSeguro, "NUMERO_APOLICE", s.nApol);
                });
                for (const auto& v : s.aver)
                    imLinha(dstAverbacao, [&] { S(dstAverbacao, "NUMERO_AVERBACAO", v.nAver); });
            }
            for (const auto& g : rodo.infANTT.infPag) {
                imLinha(dstPagamento, [&] {
                    S(dstPagamento, "CPF_CNPJ", g.CNPJCPF);
                    S(dstPagamento, "NOME", g.xNome);
                    S(dstPagamento, "DOC_ESTRANGEIRO", g.idEstrangeiro);
                    F(dstPagamento, "VALOR_CONTRATO", g.vContrato);
                    I(dstPagamento, "ALTO_DESEMPENHO", g.indAltoDesemp == iadSim ? 1 : 0);
                    I(dstPagamento, "TIPO_PAGAMENTO", g.indPag == ipPrazo ? 1 : 0);
                    F(dstPagamento, "VALOR_ADIANTAMENTO", g.vAdiant);
                });
                for (const auto& c : g.Comp)
                    imLinha(dstComponentePagamento, [&] {
                        S(dstComponentePagamento, "TIPO", TpCompMDFeToStr(c.tpComp));
                        S(dstComponentePagamento, "DESCRICAO", c.xComp);
                        F(dstComponentePagamento, "VALOR", c.vComp);
                    });
                for (const auto& c : g.infPrazo)
                    imLinha(dstParcelasPagamento, [&] {
                        I(dstParcelasPagamento, "PARCELA", c.nParcela);
                        D(dstParcelasPagamento, "DATA_VENCIMENTO", c.dVenc);
                        F(dstParcelasPagamento, "VALOR", c.vParcela);
                    });
                // A PIX key or an institution's CNPJ is kept also without a
                // bank code.
                const TinfBanc& b = g.infBanc;
                if (!rtl::Trim(b.codBanco).empty() || !rtl::Trim(b.PIX).empty() || !rtl::Trim(b.CNPJIPEF).empty())
                    imLinha(dstBancoPagamento, [&] {
                        if (!rtl::Trim(b.codBanco).empty()) S(dstBancoPagamento, "NUMBANCO", b.codBanco);
                        S(dstBancoPagamento, "AGENCIA", b.codAgencia);
                        S(dstBancoPagamento, "CNPJ_IPEF", rtl::CaracteresCPFCNPJ(b.CNPJIPEF));
                        S(dstBancoPagamento, "CHAVE_PIX", b.PIX);
                    });
            }
        } catch (...) {
            Desistir();
            apagarCidadesCriadas();
            throw;
        }
        gravado = gravarImportacao(propria);
    }
    // The key's code of the company's own saved manifest, so that building
    // it again gives the same key.
    if (gravado && propria) guardarCodigoDaChave(FBancoDados, d.ide);
    return gravado;
}

}  // namespace quarv

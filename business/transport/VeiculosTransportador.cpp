/*
 * Rebuilds a document's driver and vehicle lists from a carrier's rows whose ACAO is not 0. Both
 * target lists are emptied first, so nothing entered there before survives, even when no row is
 * marked. Each vehicle's owner fields are then filled from the vehicle row, from the carrier's
 * main record, or not at all when the vehicle is the company's own.
 */
#include "business/transport/VeiculosTransportador.h"

#include "platform/db/DB.h"
#include "platform/rtl/Strings.h"
#include "registers/TransportadoresDados.h"

namespace quarv {

void CopiarVeiculosMotoristas(TDMTransportadores& Transportador, db::TDataSet& Veiculos, db::TDataSet& Motoristas,
                              const std::string& CNPJEmpresa) {
    db::TDataSet& tr = Transportador.TabelaPrincipal;
    // Names differing only in case are different lists: veiculos and motoristas are the carrier's,
    // read here; Veiculos and Motoristas are the document's, written here.
    db::TDataSet& veiculos = Transportador.TabelaDetalhe;
    db::TDataSet& motoristas = Transportador.dstMotoristas;
    while (!Motoristas.IsEmpty()) Motoristas.Delete();
    for (motoristas.First(); !motoristas.Eof(); motoristas.Next()) {
        if (motoristas.FieldByName("ACAO")->AsInteger() == 0) continue;
        Motoristas.Append();
        // Typed as the user would: the document's CPF rules run.
        Motoristas.FieldByName("CPF")->SetText(motoristas.FieldByName("CPF")->AsString());
        Motoristas.FieldByName("NOME")->SetAsString(motoristas.FieldByName("NOME")->AsString());
        Motoristas.Post();
    }
    while (!Veiculos.IsEmpty()) Veiculos.Delete();
    const std::string cnpjTransportador = tr.FieldByName("CPF_CNPJ")->AsString();
    for (veiculos.First(); !veiculos.Eof(); veiculos.Next()) {
        if (veiculos.FieldByName("ACAO")->AsInteger() == 0) continue;
        auto de = [&](const char* c) { return veiculos.FieldByName(c); };
        auto em = [&](const char* c) { return Veiculos.FieldByName(c); };
        Veiculos.Append();
        for (const char* c : {"RENAVAM", "PLACA", "TARA", "CAPACIDADE_KG", "CAPACIDADE_M3", "PROPRIEDADE",
                              "TIPO_RODADO", "TIPO_CARROCERIA", "UF"})
            em(c)->SetValue(de(c)->Value());
        em("TIPO")->SetValue(de("TIPO_VEICULO")->Value());
        const int propriedade = de("PROPRIEDADE")->AsInteger();
        // Both conditions are needed: a vehicle of the company's own carrier record with
        // PROPRIEDADE 1 still takes its owner from the vehicle row. The texts are compared as
        // stored, so the same number punctuated differently does not match.
        const bool emitente = cnpjTransportador == CNPJEmpresa && propriedade == 0;
        em("PROP_EMITENTE")->SetAsInteger(emitente ? 1 : 0);
        if (!emitente && propriedade != 0) {
            em("PROP_CPFCNPJ")->SetAsString(de("CPFCNPJ_PROPRIETARIO")->AsString());
            em("PROP_RNTRC")->SetAsString(de("RNTRC_PROPRIETARIO")->AsString());
            em("PROP_NOME")->SetAsString(de("NOME_PROPRIETARIO")->AsString());
            em("PROP_IE")->SetAsString(de("IE_PROPRIETARIO")->AsString());
            em("PROP_UF")->SetAsString(de("UF_PROPRIETARIO")->AsString());
            em("PROP_TIPO")->SetValue(de("TIPO_PROPRIEDADE")->Value());
        } else if (!emitente) {
            // The carrier's own vehicle, the carrier being another firm.
            em("PROP_CPFCNPJ")->SetAsString(cnpjTransportador);
            em("PROP_RNTRC")->SetAsString(tr.FieldByName("RNTRC")->AsString());
            em("PROP_NOME")->SetAsString(tr.FieldByName("NOME_RAZAOSOCIAL")->AsString());
            // Length tells a firm from a person: a punctuated CNPJ has 18 characters and a
            // punctuated CPF 14. RG_IE is passed on as the IE only for the firm; a person's is
            // left blank.
            em("PROP_IE")->SetAsString(rtl::Length(cnpjTransportador) > 17 ? tr.FieldByName("RG_IE")->AsString()
                                                                            : std::string());
            em("PROP_UF")->SetAsString("");
            em("PROP_TIPO")->SetAsInteger(0);
        }
        Veiculos.Post();
    }
    veiculos.First();
    motoristas.First();
}

}  // namespace quarv

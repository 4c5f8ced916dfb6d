/* The Brazilian municipalities of the data file shipped with the program
   (data/referencia/municipios-ibge-siafi.csv) are added to CIDADES after this
   step's script, each one whose IBGE code no city has yet (schema/Municipios). */

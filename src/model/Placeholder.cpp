// Classes of this folder are added beside this file.
